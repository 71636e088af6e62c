// The three mesh file formats, chosen by the file's ending:
//
//   .obj  Wavefront OBJ: "v x y z" and "vn x y z" per vertex (shortest
//         decimals that read back to the same doubles), "f a//a b//b c//c"
//         per face, numbered from 1; each surface of a scene after a line
//         "o NAME".
//   .stl  binary STL: an 80-byte header, the face count and per face its
//         unit normal and corners as little-endian single-precision floats.
//   .ply  binary little-endian PLY: per vertex x, y, z and its normal as
//         floats and its colour as red, green, blue bytes; per face a list
//         of three vertex numbers.
//
// The output goes through a fixed buffer, face by face, straight from the
// mesh: nothing is built in memory before it is written.
#pragma once

#include "core/Types.h"
#include "meshexport/SurfaceMesh.h"
#include "raster/Color.h"
#include "view/PassColor.h"

class AtomicFile;

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class MeshFormat { Obj, Stl, Ply };

// A file name ending the mesh export writes, as the image formats have theirs.
struct MeshEnding {
    const char* ending; // lower case; the name's ending is compared ignoring case
    MeshFormat format;
    const char* description; // for help texts
    bool colours;            // the file carries the faces' colours
};

inline constexpr MeshEnding kMeshEndings[] = {
    {".obj", MeshFormat::Obj, "Wavefront OBJ with vertex normals", false},
    {".stl", MeshFormat::Stl, "binary STL", false},
    {".ply", MeshFormat::Ply, "binary PLY with shaded front and back colours", true},
};

// The format for a file name's ending (in any case), or nothing.
std::optional<MeshFormat> MeshFormatOf(std::string_view path);

// The endings for messages, joined by the word given: ".obj, .stl or .ply",
// ".obj, .stl nor .ply".
std::string MeshEndingsText(std::string_view last = "or");

// A vertex's colour in the PLY file: the front hue where its normal points to
// the eye's side of it, the back hue elsewhere (and where it has no normal),
// each channel times 0.35 + 0.65 |cos a|, a the angle between the normal and
// the line from the vertex to the eye, and rounded.
Color MeshVertexColor(const TVec3& position, const TVec3& normal, const TVec3& eye,
                      Color front = PassColor::Front, Color back = PassColor::Back);

// One surface of a scene in the file: its mesh, the name of its object in
// an OBJ file, and the hues of its PLY colours.
struct MeshPart {
    const SurfaceMesh* mesh = nullptr;
    std::string name;
    Color front = PassColor::Front;
    Color back = PassColor::Back;
};

// Writes the meshes of a scene into one file, numbered on from one to the
// next; in an OBJ file each part is an object of its own ("o NAME") when
// named is set. A failed write is the file's to report when it is
// committed. Returns false when cancelled, asked before each part of the
// file goes out, stopped the writing: the file is incomplete.
bool WriteMesh(AtomicFile& file, const std::vector<MeshPart>& parts, bool named, MeshFormat format,
               const TVec3& eye, const std::function<bool()>& cancelled = {});
