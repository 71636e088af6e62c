#include "meshexport/MeshExport.h"

#include "core/AtomicFile.h"
#include "core/FloatFault.h"
#include "core/NumberText.h"
#include "meshexport/MeshWriters.h"
#include "reports/FormulaExplain.h"
#include "reports/JsonText.h"
#include "view/Draw3D.h"
#include "view/NumericInput.h"
#include "view/OffscreenDrawing.h"

#include <cerrno>
#include <cmath>
#include <cstdio>

namespace {

TVec3 EyeOf(const PassInputs& inputs) {
    TDraw3D d;
    d.SetCamera(NumericInputValue(inputs.Alfa, inputs.settings),
                NumericInputValue(inputs.Beta, inputs.settings),
                NumericInputValue(inputs.D, inputs.settings));
    return d.Eye();
}

bool AnyQuadDefined(const MeshGrid& grid) {
    for (std::size_t i = 0; i < grid.QuadRows(); ++i)
        for (std::size_t j = 0; j < grid.QuadColumns(); ++j)
            if (grid.defined[grid.Index(i, j)] && grid.defined[grid.Index(i, j + 1)] &&
                grid.defined[grid.Index(i + 1, j + 1)] && grid.defined[grid.Index(i + 1, j)])
                return true;
    return false;
}

// Why a mesh has no face: with every quad at an undefined point, the first
// point's message, as the drawing ends such a surface (a value that is not
// finite has no message of its own, and gets the fault's); otherwise every
// face has two corners welded into one.
std::string NoFaceMessage(const MeshGrid& grid) {
    if (AnyQuadDefined(grid))
        return "the surface has no faces to write: each has two corners welded into one";
    const UndefinedPoints& first = grid.undefined;
    if (!first.message.empty()) return first.message;
    std::size_t index = 0;
    while (grid.defined[index])
        ++index;
    const TVec3& p = grid.points[index];
    const double value = first.formula == 'x' ? p.x : first.formula == 'y' ? p.y : p.z;
    return FloatFaultText(std::isnan(value) ? FloatFaultKind::InvalidOperation
                                            : FloatFaultKind::Overflow);
}

} // namespace

MeshExportResult ExportMesh(const PassInputs& inputs, const std::string& path,
                            const MeshExportOptions& options, JobControl* control) {
    MeshExportResult result;
    const auto format = MeshFormatOf(path);
    if (!format) {
        result.outcome = MeshExportOutcome::FileError;
        result.message = "cannot write " + path + ": the name must end in " + MeshEndingsText();
        return result;
    }
    const auto shouldStop = [control] { return control && control->ShouldStop(); };
    const auto stop = [&] {
        result.outcome = MeshExportOutcome::Cancelled;
        result.message = "the export was stopped; " + path + " was not written";
    };
    const JobEnd end = RunGuarded([&] {
        const TVec3 eye = EyeOf(inputs);
        MeshGrid grid;
        if (std::string message = SampleMeshGrid(inputs, grid, control); !message.empty()) {
            result.outcome = MeshExportOutcome::InputError;
            result.message = std::move(message);
            return;
        }
        if (grid.stopped) return stop();
        result.undefined = grid.undefined;
        std::string noFace = NoFaceMessage(grid);
        const SurfaceMesh mesh(std::move(grid), options.thickness);
        result.counts = mesh.Counts();
        if (result.counts.faces == 0) {
            result.outcome = MeshExportOutcome::InputError;
            result.message = std::move(noFace);
            return;
        }
        if (mesh.Thickened()) result.solid = CheckSolid(mesh, *format);
        if (shouldStop()) return stop();
        if (result.solid && !result.solid->finite) {
            result.outcome = MeshExportOutcome::Refused;
            result.message = "the thickness " + ShortestText(options.thickness) +
                             " is too large: the solid's coordinates overflow";
            return;
        }
        if (result.solid && options.closedOnly && !result.solid->Closed()) {
            result.outcome = MeshExportOutcome::Refused;
            result.message = "not written: " + SolidWarning(*result.solid);
            return;
        }
        AtomicFile file;
        std::string error = file.Open(path);
        if (error.empty()) {
            // An uncommitted file is discarded.
            if (!WriteMesh(file, mesh, *format, eye, shouldStop)) return stop();
            // A stop asked for while the last bytes went out still leaves no file.
            if (shouldStop()) return stop();
            error = file.Commit();
        }
        if (!error.empty()) {
            result.outcome = MeshExportOutcome::FileError;
            result.message = std::move(error);
        }
    });
    if (end.outcome == JobOutcome::OutOfMemory) {
        result.outcome = MeshExportOutcome::OutOfMemory;
        result.message = end.message;
    } else if (end.outcome != JobOutcome::Finished) {
        result.outcome = MeshExportOutcome::InputError;
        result.message = end.message;
    }
    return result;
}

bool HasMeshEnding(std::string_view path) {
    return MeshFormatOf(path).has_value();
}

bool ReadThickness(std::string_view text, double& thickness) {
    if (!IsValidNumber(text)) return false;
    try {
        thickness = ReadNumber(text);
    } catch (const FloatFault&) {
        return false;
    }
    return thickness > 0;
}

std::string MeshUndefinedWarning(const std::string& path, const MeshExportResult& result) {
    const UndefinedPoints& undefined = result.undefined;
    if (undefined.count == 0) return {};
    std::string text = "warning: " + std::to_string(undefined.count) + " point" +
                       (undefined.count == 1 ? " " : "s ") + "of " + path +
                       (undefined.count == 1 ? " is" : " are") + " undefined, " +
                       std::to_string(result.counts.undefinedFaces) +
                       " faces left out; the first at r = " + ShortestText(undefined.r) +
                       ", s = " + ShortestText(undefined.s) + ": formula " + undefined.formula;
    text += undefined.message.empty() ? std::string(" is not finite") : ": " + undefined.message;
    return text;
}

std::string MeshSolidWarning(const std::string& path, const MeshExportResult& result) {
    if (!result.solid) return {};
    std::string warning = SolidWarning(*result.solid);
    if (warning.empty()) return {};
    // "the solid is ..." becomes "the solid of PATH is ...".
    return "warning: the solid of " + path + warning.substr(9);
}

std::string MeshJsonMember(const MeshExportResult& result) {
    const MeshCounts& counts = result.counts;
    const UndefinedPoints& undefined = result.undefined;
    std::string text = ", \"mesh\": {\"vertices\": " + std::to_string(counts.vertices) +
                       ", \"faces\": " + std::to_string(counts.faces) +
                       ", \"undefined\": " + std::to_string(undefined.count) +
                       ", \"faces_left_out\": " + std::to_string(counts.undefinedFaces) +
                       ", \"first_undefined\": ";
    if (undefined.count == 0)
        text += "null";
    else
        text += std::string("{\"formula\": \"") + undefined.formula +
                "\", \"message\": " + JsonString(undefined.message) +
                ", \"r\": " + JsonNumber(undefined.r) + ", \"s\": " + JsonNumber(undefined.s) + "}";
    if (result.solid) text += SolidJsonMember(*result.solid);
    return text + "}";
}
