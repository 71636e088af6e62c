/*
 * Turns three coordinate formulas and a pair of parameter ranges into a grid of points. Constants
 * and limits go into one TDraw3D first, the formulas are compiled, the sweeps give the r and s
 * values, and only then are the rows evaluated in parallel. A row writes to its own slice of the
 * grid and its own tally, so the threads need no lock. The tallies are merged afterwards in row
 * order.
 */
#include "meshexport/MeshGrid.h"

#include "core/FloatFault.h"
#include "core/NumberText.h"
#include "core/ParallelItems.h"
#include "view/Draw3D.h"
#include "view/DrawSettings.h"
#include "view/GridSteps.h"
#include "view/NumericInput.h"
#include "view/ParameterSweep.h"

#include <cmath>
#include <utility>
#include <vector>

std::string SampleMeshGrid(const PassInputs& inputs, MeshGrid& grid, const JobControl* control) {
    TDraw3D d;
    const DrawSettings& settings = inputs.settings;
    d.VarK = settings.k.value;
    d.VarN = settings.n.value;
    d.VarT = settings.t.value;
    d.ParR.Lo = NumericInputValue(inputs.R1, settings);
    d.ParR.Hi = NumericInputValue(inputs.R2, settings);
    d.ParS.Lo = NumericInputValue(inputs.S1, settings);
    d.ParS.Hi = NumericInputValue(inputs.S2, settings);
    SetGridSteps(d, settings.mesh);

    std::string message;
    TFormulaProgram px, py, pz;
    for (const auto& [text, program] : {std::pair{&inputs.RovX, &px}, std::pair{&inputs.RovY, &py},
                                        std::pair{&inputs.RovZ, &pz}}) {
        d.CompileFormula(*text, message, *program);
        if (!message.empty()) return message;
    }
    std::vector<double> rValues, sValues;
    if (const char* stop = SweepGrid(d.ParR, d.ParS, rValues, sValues)) return stop;

    // With an upper limit of 1, a step of 0.3 and a last value of 1.2, the row lies 0.2 past, more
    // than 0.15, so the flag is set; a last value of 1.1 would leave it clear.
    grid.lastQuadRowPast = rValues.back() - d.ParR.Hi > 0.5 * d.ParR.Step;
    grid.lastQuadColumnPast = sValues.back() - d.ParS.Hi > 0.5 * d.ParS.Step;
    grid.rows = rValues.size();
    grid.columns = sValues.size();
    // Sized before the threads start, so no row's write can reallocate the arrays under another.
    grid.points.assign(grid.rows * grid.columns, TVec3{});
    grid.defined.assign(grid.rows * grid.columns, 0);
    // The formula that met a message or a value that is not finite, or 0.
    auto evalPoint = [&](TVec3& p, const TFormulaVariables& vars, std::string& message) -> char {
        const std::pair<const TFormulaProgram*, double*> steps[] = {
            {&px, &p.x}, {&py, &p.y}, {&pz, &p.z}};
        const char letters[] = {'x', 'y', 'z'};
        // The first failing formula ends the point, so its coordinates may be half filled or not
        // finite; they mean something only where defined is 1.
        for (int k = 0; k < 3; ++k) {
            try {
                *steps[k].second = EvalFormula(*steps[k].first, vars, message);
            } catch (const FloatFault& fault) {
                message = fault.what();
                return letters[k];
            }
            if (!message.empty() || !std::isfinite(*steps[k].second)) return letters[k];
        }
        return 0;
    };
    // A row of r per item, on every thread; the points left out are counted
    // per row, and the first is the first in the order of the grid.
    std::vector<UndefinedPoints> rowUndefined(grid.rows);
    ParallelItems job;
    auto sampleRow = [&](std::size_t i) {
        // Only the calling thread reports, and i is the row it begins, not a count of finished
        // rows.
        if (control && job.OnCaller()) control->Report(std::int64_t(i), std::int64_t(grid.rows));
        TFormulaVariables vars;
        vars.K = d.VarK;
        vars.N = d.VarN;
        vars.T = d.VarT;
        vars.R = rValues[i];
        std::string message;
        for (std::size_t j = 0; j < grid.columns; ++j) {
            // Asked at every point: one point of a costly formula can take
            // milliseconds.
            if (job.ShouldStop(i)) return;
            vars.S = sValues[j];
            const char failed = evalPoint(grid.points[grid.Index(i, j)], vars, message);
            grid.defined[grid.Index(i, j)] = failed == 0 ? 1 : 0;
            if (failed == 0) continue;
            UndefinedPoints& undefined = rowUndefined[i];
            if (undefined.count++ == 0) {
                undefined.formula = failed;
                undefined.message = message;
                undefined.r = vars.R;
                undefined.s = vars.S;
            }
            // evalPoint takes any text in message for a failure, so a leftover one would make the
            // next point undefined too.
            message.clear();
        }
    };
    grid.stopped = !job.Run(grid.rows, ThreadsFor(settings.threads), sampleRow,
                            [&] { return control && control->ShouldStop(); });
    // The empty string also stands for success here, so callers must look at grid.stopped.
    if (grid.stopped) return {};
    // Row counts of 0, 3 and 2 give a total of 5, with the formula, message, r and s of the second
    // row.
    for (UndefinedPoints& row : rowUndefined) {
        if (row.count == 0) continue;
        if (grid.undefined.count == 0)
            grid.undefined = std::move(row);
        else
            grid.undefined.count += row.count;
    }
    return {};
}
