/*
 * Turns the formulas of a pass into a mesh file, and the outcome into warning and JSON texts.
 * ExportMesh takes the format from the path, has the mesh built on the calling thread or, when the
 * export can be cancelled, on another one, and checks the result before it opens the file. The
 * result is filled in step by step, so a refused export still carries its counts, undefined points
 * and solid check for the text functions.
 */
#include "render/MeshExport.h"

#include "core/AtomicFile.h"
#include "core/FloatFault.h"
#include "core/NumberText.h"
#include "render/FormulaExplain.h"
#include "render/JsonText.h"
#include "render/MeshWriters.h"
#include "view/Draw3D.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <thread>

namespace {

// ReadNumber can throw a FloatFault, so ExportMesh calls this inside its try block.
TVec3 EyeOf(const PassInputs& inputs) {
    TDraw3D d;
    d.SetCamera(ReadNumber(inputs.Alfa), ReadNumber(inputs.Beta), ReadNumber(inputs.D));
    return d.Eye();
}

// The mesh of the inputs, welded, and checked when thickened; or the
// message that stops the sampling.
struct BuiltMesh {
    // When this is not empty, mesh and solid hold nothing, so it has to be tested before mesh is
    // dereferenced.
    std::string message;
    UndefinedPoints undefined;
    std::optional<SurfaceMesh> mesh;
    std::optional<SolidCheck> solid;
};

BuiltMesh BuildMesh(const PassInputs& inputs, double thickness, MeshFormat format) {
    BuiltMesh built;
    MeshGrid grid;
    built.message = SampleMeshGrid(inputs, grid);
    if (!built.message.empty()) return built;
    // Copied before the next line moves grid into the mesh.
    built.undefined = grid.undefined;
    built.mesh.emplace(std::move(grid), thickness);
    // solid stays empty for a mesh that is not thickened; the code below takes that as nothing to
    // check or report.
    if (built.mesh->Thickened()) built.solid = CheckSolid(*built.mesh, format);
    return built;
}

// Builds the mesh on a thread of its own, so that cancelled is answered
// while the formulas are evaluated and the points welded, which nothing can
// stop: on a cancel the thread is left to end on its own, its mesh is
// dropped, and nothing is returned. Rethrows the building's exceptions.
std::optional<BuiltMesh> BuildUnlessCancelled(const PassInputs& inputs, double thickness,
                                              MeshFormat format,
                                              const std::function<bool()>& cancelled) {
    // Shared by the waiting caller and the detached thread; the shared_ptr frees it when the later
    // of the two lets go. inputs is a copy because the caller's own may be gone while a cancelled
    // thread is still working.
    struct Job {
        PassInputs inputs;
        BuiltMesh built;
        std::exception_ptr failure;
        std::atomic<bool> done{false};
    };
    auto job = std::make_shared<Job>();
    job->inputs = inputs;
    std::thread([job, thickness, format] {
        try {
            job->built = BuildMesh(job->inputs, thickness, format);
        } catch (...) {
            // An exception that left the thread's function would end the program, so it is carried
            // to the waiting thread.
            job->failure = std::current_exception();
        }
        // Has to come last: this release pairs with the acquire in the loop below, so that built
        // and failure are complete once done reads true.
        job->done.store(true, std::memory_order_release);
    }).detach();
    // done is tested before cancelled, so a mesh that is ready when the loop looks is returned
    // even if a cancel has come in. A cancel is noticed after about 2 ms plus the time cancelled
    // itself takes.
    while (!job->done.load(std::memory_order_acquire)) {
        if (cancelled()) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (job->failure) std::rethrow_exception(job->failure);
    return std::move(job->built);
}

} // namespace

MeshExportResult ExportMesh(const PassInputs& inputs, const std::string& path,
                            const MeshExportOptions& options) {
    MeshExportResult result;
    const auto format = MeshFormatOf(path);
    if (!format) {
        result.outcome = MeshExportOutcome::FileError;
        result.message = "cannot write " + path + ": the name must end in .obj, .stl or .ply";
        return result;
    }
    try {
        // Worked out ahead of the sampling, so that a fault in the angles or the distance ends the
        // export before any formula is evaluated.
        const TVec3 eye = EyeOf(inputs);
        auto stop = [&] {
            result.outcome = MeshExportOutcome::Cancelled;
            result.message = "the export was stopped; " + path + " was not written";
            return result;
        };
        // Without a cancelled function the building blocks this thread and yields a mesh or a
        // message, never an empty optional.
        std::optional<BuiltMesh> built =
            options.cancelled
                ? BuildUnlessCancelled(inputs, options.thickness, *format, options.cancelled)
                : BuildMesh(inputs, options.thickness, *format);
        if (!built) return stop();
        if (!built->message.empty()) {
            result.outcome = MeshExportOutcome::InputError;
            result.message = std::move(built->message);
            return result;
        }
        result.undefined = built->undefined;
        const SurfaceMesh& mesh = *built->mesh;
        result.counts = mesh.Counts();
        result.solid = built->solid;
        // An overflowing solid is refused whatever closedOnly says; an open one, tested next, is
        // refused only on request.
        if (result.solid && !result.solid->finite) {
            result.outcome = MeshExportOutcome::Refused;
            result.message = "the thickness " + ShortestText(options.thickness) +
                             " is too large: the solid's coordinates overflow";
            return result;
        }
        if (result.solid && options.closedOnly && !result.solid->Closed()) {
            result.outcome = MeshExportOutcome::Refused;
            result.message = "not written: " + SolidWarning(*result.solid);
            return result;
        }
        AtomicFile file;
        std::string error = file.Open(path);
        if (error.empty()) {
            // False counts as a cancel: the file is discarded and the outcome is Cancelled. A file
            // error is reported through the text from Open or Commit.
            if (!WriteMesh(file, mesh, *format, eye, options.cancelled)) {
                file.Discard();
                return stop();
            }
            error = file.Commit();
        }
        if (!error.empty()) {
            result.outcome = MeshExportOutcome::FileError;
            result.message = std::move(error);
        }
    } catch (const FloatFault& fault) {
        // Reached for a fault in EyeOf and for one in the building, which BuildUnlessCancelled
        // rethrows on this thread. Other exceptions pass on to the caller.
        result.outcome = MeshExportOutcome::InputError;
        result.message = fault.what();
    }
    return result;
}

bool HasMeshEnding(std::string_view path) {
    return MeshFormatOf(path).has_value();
}

// Use thickness only after a true result: "0" is stored and then refused, while a text that is no
// valid number leaves it unchanged.
bool ReadThickness(std::string_view text, double& thickness) {
    if (!IsValidNumber(text)) return false;
    try {
        thickness = ReadNumber(text);
    } catch (const FloatFault&) {
        return false;
    }
    return thickness > 0;
}

// With one undefined point and 4 lost faces: "warning: 1 point of a.stl is undefined, 4 faces left
// out; the first at r = 0, s = 1: formula x is not finite". A message from the formula replaces
// "is not finite".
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
    // The cut at 9 below drops "the solid", which is nine characters long, so SolidWarning's text
    // has to begin with exactly those words.
    std::string warning = SolidWarning(*result.solid);
    if (warning.empty()) return {};
    // "the solid is ..." becomes "the solid of PATH is ...".
    return "warning: the solid of " + path + warning.substr(9);
}

// Starts with a comma, so it has to follow another member of an object that is still open.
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
    // Added before the closing brace, so the solid's data lands inside the "mesh" object.
    if (result.solid) text += SolidJsonMember(*result.solid);
    return text + "}";
}
