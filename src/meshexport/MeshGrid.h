// The surface points a mesh is made of: the parameter grid the drawing pass
// sweeps, evaluated once.
//
// r and s take the values of the drawing's sweeps (view/ParameterSweep.h),
// and refuse the same limits with the same messages; the values of r are the
// rows, and one row more, a step beyond the last, holds the far corners of
// the last quads. s gives the columns the same way.
// Quad (i, j) has the corners A (i, j), B (i, j + 1), C (i + 1, j + 1) and
// D (i + 1, j), and is cut into the triangles A B C and C D A, as the pass
// draws it.
#pragma once

#include "core/JobControl.h"
#include "core/Types.h"
#include "view/PassInputs.h"
#include "view/UndefinedPoints.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct MeshGrid {
    std::size_t rows = 0;      // values of r, the one beyond the last sweep included
    std::size_t columns = 0;   // values of s, likewise
    std::vector<TVec3> points; // row by row
    // False where a formula met a message or the value is not finite.
    std::vector<std::uint8_t> defined;
    // The points where the surface is not defined (a formula's message, or a
    // value that is not finite, which has no message), and the first of them.
    UndefinedPoints undefined;
    // Whether the last row (column) of quads lies more than half outside the
    // limits: its far corners more than half a step past the upper limit.
    bool lastQuadRowPast = false;
    bool lastQuadColumnPast = false;
    // The sampling was stopped by its control; the grid is incomplete.
    bool stopped = false;

    std::size_t Index(std::size_t i, std::size_t j) const { return i * columns + j; }
    std::size_t QuadRows() const { return rows - 1; }
    std::size_t QuadColumns() const { return columns - 1; }
};

// Evaluates the formulas of the inputs over their grid, at the density and
// with the constants of inputs.settings. Returns an empty string, or the
// message that stops the pass before it draws (a formula that does not
// compile, limits or a step the sweeps refuse). Arithmetic faults of the
// limits raise FloatFault; those of an evaluation make the point undefined.
// The rows are evaluated on inputs.settings.threads threads (0: one a core),
// the grid the same on any number. The control, when given, is asked on the
// calling thread, before each point it evaluates and while it waits for the
// other threads, and told the rows begun there; when it stops the sampling,
// grid.stopped is set.
std::string SampleMeshGrid(const PassInputs& inputs, MeshGrid& grid,
                           const JobControl* control = nullptr);
