/*
 * Turns the shown surfaces of a drawing's inputs into one mesh file, and words what came of it for
 * warnings and JSON. ExportMesh picks the format from the name's ending, then samples, meshes and
 * checks the surfaces one by one, adding their counts, undefined points and solid checks into a
 * single MeshExportResult. Only when the whole scene has passed does it open the file, and only a
 * commit after the last stop check puts the file in place. The text functions at the end work from
 * that result alone, so they are called after the export.
 */
#include "meshexport/MeshExport.h"

#include "core/AtomicFile.h"
#include "core/FloatFault.h"
#include "core/NumberText.h"
#include "meshexport/MeshWriters.h"
#include "reports/FormulaExplain.h"
#include "reports/JsonText.h"
#include "reports/SceneNote.h"
#include "view/Draw3D.h"
#include "view/NumericInput.h"
#include "view/OffscreenDrawing.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// A temporary TDraw3D works out the eye, so that the export follows the drawing's own camera setup
// and holds no second copy of it.
TVec3 EyeOf(const PassInputs& inputs) {
    TDraw3D d;
    d.SetCamera(NumericInputValue(inputs.Alfa, inputs.settings),
                NumericInputValue(inputs.Beta, inputs.settings),
                NumericInputValue(inputs.D, inputs.settings));
    return d.Eye();
}

// A quad counts only with all four corners defined. On 3 by 3 points with just the centre
// undefined, each of the 2 by 2 quads touches the centre, so the answer is false although eight
// points are defined.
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
    // The search has no end test. It relies on the grid having at least one quad: with none fully
    // defined, some point must be undefined.
    std::size_t index = 0;
    while (grid.defined[index])
        ++index;
    const TVec3& p = grid.points[index];
    // Any formula letter other than x or y is read as z. A NaN is then worded as an invalid
    // operation, an infinity as an overflow.
    const double value = first.formula == 'x' ? p.x : first.formula == 'y' ? p.y : p.z;
    return FloatFaultText(std::isnan(value) ? FloatFaultKind::InvalidOperation
                                            : FloatFaultKind::Overflow);
}

// The surfaces of the scene that are shown, by their number from 0.
std::vector<std::size_t> ShownSurfaces(const PassInputs& inputs) {
    std::vector<std::size_t> shown;
    // Surface 0 lies in inputs itself and the others in more, one place lower: surface 2 is
    // more[1].
    for (std::size_t i = 0; i < inputs.SurfaceCount(); ++i)
        if (i == 0 ? inputs.look.shown : inputs.more[i - 1].look.shown) shown.push_back(i);
    return shown;
}

// A scene's undefined points: their sum, and the first of the first surface
// that has any.
void AddUndefined(const UndefinedPoints& surface, UndefinedPoints& scene) {
    // The whole record is copied while the scene has no undefined point, later only the count
    // grows. Surfaces with 0, 3 and 2 such points give a count of 5 with the place, formula and
    // message of the second surface.
    if (scene.count == 0) {
        scene = surface;
        return;
    }
    scene.count += surface.count;
}

// Plain sums of meshes counted one by one: a vertex at the same place on two surfaces counts
// twice.
void AddCounts(const MeshCounts& surface, MeshCounts& scene) {
    scene.vertices += surface.vertices;
    scene.faces += surface.faces;
    scene.undefinedFaces += surface.undefinedFaces;
    scene.degenerateFaces += surface.degenerateFaces;
    scene.repeatedFaces += surface.repeatedFaces;
    scene.weldedPoints += surface.weldedPoints;
    scene.rimEdges += surface.rimEdges;
    scene.crowdedEdges += surface.crowdedEdges;
}

// The solids of a scene's surfaces, each closed on its own or not: the
// edges at fault, summed; empty only when all are.
void AddSolid(const SolidCheck& surface, std::optional<SolidCheck>& scene) {
    // The optional stays unset until the first thickened surface arrives, which is how the callers
    // tell a mesh without thickness.
    if (!scene) {
        scene = surface;
        return;
    }
    scene->openEdges += surface.openEdges;
    scene->crowdedEdges += surface.crowdedEdges;
    scene->misorientedEdges += surface.misorientedEdges;
    scene->empty = scene->empty && surface.empty;
    // One surface with overflowing coordinates is enough to make the scene not finite.
    scene->finite = scene->finite && surface.finite;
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
    // Without a control nothing ever asks to stop.
    const auto shouldStop = [control] { return control && control->ShouldStop(); };
    const auto stop = [&] {
        result.outcome = MeshExportOutcome::Cancelled;
        result.message = "the export was stopped; " + path + " was not written";
    };
    // A return inside this body leaves only the body. What it has put into result stays, and the
    // code after it still looks at how the body ended.
    const JobEnd end = RunGuarded([&] {
        const TVec3 eye = EyeOf(inputs);
        const std::vector<std::size_t> shown = ShownSurfaces(inputs);
        if (shown.empty()) {
            result.outcome = MeshExportOutcome::InputError;
            result.message = "every surface is hidden: there is no mesh to write";
            return;
        }
        // A scene's surfaces are named in messages; a lone surface is not.
        const bool scene = inputs.SurfaceCount() > 1;
        std::vector<SurfaceMesh> meshes;
        // parts keeps pointers to the elements of meshes, so meshes must never reallocate. The
        // loop adds at most one mesh per shown surface, which this reserve covers.
        meshes.reserve(shown.size());
        std::vector<MeshPart> parts;
        std::string noFace;
        for (const std::size_t i : shown) {
            const PassInputs one = inputs.OneSurface(i);
            const std::string prefix = scene ? "surface " + std::to_string(i + 1) + ": " : "";
            MeshGrid grid;
            if (std::string message = SampleMeshGrid(one, grid, control); !message.empty()) {
                result.outcome = MeshExportOutcome::InputError;
                result.message = prefix + message;
                return;
            }
            if (grid.stopped) return stop();
            // This must come before AddUndefined, while the scene's count is still 0 for the first
            // surface with undefined points. The surface number is put into grid.undefined so that
            // it is copied along with the record.
            if (result.undefined.count == 0 && grid.undefined.count > 0) {
                result.undefinedSurface = SurfaceNameInScene(inputs, i);
                grid.undefined.surface = i;
            }
            AddUndefined(grid.undefined, result.undefined);
            // Worked out for every surface, needed or not, because the next line moves the grid
            // away and its points can't be read afterwards.
            std::string why = NoFaceMessage(grid);
            meshes.emplace_back(std::move(grid), options.thickness);
            const SurfaceMesh& mesh = meshes.back();
            AddCounts(mesh.Counts(), result.counts);
            // Kept from the first surface without faces, and used only if the whole scene has
            // none: one surface with faces is enough to write the file.
            if (mesh.Counts().faces == 0 && noFace.empty()) noFace = prefix + why;
            if (mesh.Thickened()) AddSolid(CheckSolid(mesh, *format), result.solid);
            const SurfaceLook& look = one.look;
            // An unnamed surface is called by its number in the whole scene, counted from 1. With
            // the second of three hidden, the others are surface1 and surface3.
            parts.push_back({&mesh,
                             look.name.empty() ? "surface" + std::to_string(i + 1) : look.name,
                             look.front, look.back});
        }
        if (result.counts.faces == 0) {
            result.outcome = MeshExportOutcome::InputError;
            result.message = std::move(noFace);
            return;
        }
        if (shouldStop()) return stop();
        // Overflow is refused whatever the options say. A solid that is not closed is refused only
        // with closedOnly; otherwise it is written and MeshSolidWarning can tell of it.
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
            if (!WriteMesh(file, parts, scene, *format, eye, shouldStop)) return stop();
            // A stop asked for while the last bytes went out still leaves no file.
            if (shouldStop()) return stop();
            error = file.Commit();
        }
        // With no error the outcome stays as MeshExportResult starts out; no line here sets
        // success.
        if (!error.empty()) {
            result.outcome = MeshExportOutcome::FileError;
            result.message = std::move(error);
        }
    });
    // An unfinished body overrides any outcome and message set inside it, while counts gathered
    // before that stay in result.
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
    // The same test as in ExportMesh, so a name accepted here is not turned down there for its
    // ending.
    return MeshFormatOf(path).has_value();
}

bool ReadThickness(std::string_view text, double& thickness) {
    if (!IsValidNumber(text)) return false;
    try {
        // Text in valid form can still raise a fault when converted, which counts as unreadable;
        // thickness then keeps its old value.
        thickness = ReadNumber(text);
    } catch (const FloatFault&) {
        return false;
    }
    // Zero and negative values are refused after thickness has been written: "-2" returns false
    // and leaves -2 in it.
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
    if (!result.undefinedSurface.empty()) text += " of " + result.undefinedSurface;
    text += undefined.message.empty() ? std::string(" is not finite") : ": " + undefined.message;
    return text;
}

std::string MeshSolidWarning(const std::string& path, const MeshExportResult& result) {
    if (!result.solid) return {};
    // The text must begin with "the solid", the nine characters that substr(9) drops below.
    std::string warning = SolidWarning(*result.solid);
    if (warning.empty()) return {};
    // "the solid is ..." becomes "the solid of PATH is ...".
    return "warning: the solid of " + path + warning.substr(9);
}

// Begins with a comma, so it must follow another member of an object that the caller has opened
// and will close.
std::string MeshJsonMember(const MeshExportResult& result) {
    const MeshCounts& counts = result.counts;
    const UndefinedPoints& undefined = result.undefined;
    std::string text = ", \"mesh\": {\"vertices\": " + std::to_string(counts.vertices) +
                       ", \"faces\": " + std::to_string(counts.faces) +
                       ", \"undefined\": " + std::to_string(undefined.count) +
                       ", \"faces_left_out\": " + std::to_string(counts.undefinedFaces) +
                       ", \"first_undefined\": ";
    // The surface appears only when undefinedSurface is set, and counted from 1, as in the
    // messages: number 2 is written as 3.
    if (undefined.count == 0)
        text += "null";
    else
        text += std::string("{") +
                (result.undefinedSurface.empty()
                     ? std::string()
                     : "\"surface\": " + std::to_string(undefined.surface + 1) + ", ") +
                "\"formula\": \"" + undefined.formula +
                "\", \"message\": " + JsonString(undefined.message) +
                ", \"r\": " + JsonNumber(undefined.r) + ", \"s\": " + JsonNumber(undefined.s) + "}";
    if (result.solid) text += SolidJsonMember(*result.solid);
    return text + "}";
}
