// Exporting the sampled surface as a mesh file (.obj, .stl or .ply): the
// grid points the drawing pass evaluates, at the density and with the
// constants of the inputs' settings, welded at seams, optionally thickened
// into a printable solid. See MeshGrid.h, SurfaceMesh.h and MeshWriters.h.
#pragma once

#include "core/JobControl.h"
#include "meshexport/MeshGrid.h"
#include "meshexport/SolidCheck.h"
#include "meshexport/SurfaceMesh.h"
#include "view/PassInputs.h"

#include <optional>
#include <string>
#include <string_view>

struct MeshExportOptions {
    // The solid's thickness: the surface offset by half of it to each side
    // along its normals, with walls along the rim; 0 for the bare surface.
    double thickness = 0.0;
    // A solid that is not closed is refused instead of written with a
    // warning.
    bool closedOnly = false;
};

enum class MeshExportOutcome {
    Written,
    // A formula that does not compile, limits the sweeps refuse, an
    // arithmetic fault, or a surface with no face; nothing is written.
    InputError,
    FileError,   // the file could not be written; whatever was there is left as it was
    Refused,     // a thickness that makes coordinates overflow, or a solid that is not
                 // closed under closedOnly; nothing was written
    Cancelled,   // stopped by its control; nothing was written
    OutOfMemory, // memory ran out; nothing was written
};

struct MeshExportResult {
    MeshExportOutcome outcome = MeshExportOutcome::Written;
    std::string message; // empty when written
    MeshCounts counts;
    UndefinedPoints undefined;
    // In a scene of several surfaces, the name of the first undefined
    // point's surface (reports/SceneNote.h); empty otherwise.
    std::string undefinedSurface;
    std::optional<SolidCheck> solid; // of a thickened mesh
};

// Samples the surface of the inputs and writes its mesh to path, in the
// format of path's ending, atomically. Of a scene of several surfaces, every
// surface shown goes into the one file, each welded and thickened on its
// own: an OBJ object named as the surface ("o torus", or "o surface2" for
// one without a name), and in a PLY file in its own front and back colours;
// the counts and the undefined points are the scene's, and a message about
// one surface names it ("surface 2: ..."). The PLY colours are seen from the eye
// of the inputs' view (alpha, beta, dist). The control, when given, can stop
// the export at any point of the sampling, between the stages and while the
// file is written (nothing is then written), and is told the rows sampled.
MeshExportResult ExportMesh(const PassInputs& inputs, const std::string& path,
                            const MeshExportOptions& options = {}, JobControl* control = nullptr);

// True for a file name that ends in .obj, .stl or .ply (in any case).
bool HasMeshEnding(std::string_view path);

// Reads a thickness by the number rule: a number greater than zero.
bool ReadThickness(std::string_view text, double& thickness);

// What the renderer prints of an export: the warning line for undefined
// points (without the program's name), empty when there were none:
//   "warning: 12 points of mesh.stl are undefined, 48 faces left out; the
//    first at r = 0, s = 0: formula x: MESSAGE"
// and in a scene "... formula x of surface 2: MESSAGE".
std::string MeshUndefinedWarning(const std::string& path, const MeshExportResult& result);
// The warning line for a thickened mesh that is not a closed solid, empty
// when it is one:
//   "warning: the solid of mesh.stl is not closed: 8 open edges"
std::string MeshSolidWarning(const std::string& path, const MeshExportResult& result);
// The --json member that tells of an export, starting with ", ":
//   , "mesh": {"vertices": N, "faces": N, "undefined": N,
//     "faces_left_out": N, "first_undefined": null | {"formula": "x",
//     "message": "...", "r": R, "s": S}} (in a scene {"surface": 2,
//     "formula": ...}, the surface's number from 1), and for a thickened mesh
//   , "solid": {...} as SolidJsonMember gives it
std::string MeshJsonMember(const MeshExportResult& result);
