// The mesh density as text: "RxS", the number of steps of r and of s, each a
// whole number from 1 to kMaxMeshSteps, as --mesh takes it and a surface
// file's line mesh=RxS holds it.
#pragma once

#include "view/DrawSettings.h"

#include <optional>
#include <string>
#include <string_view>

// The surface file's name for the density.
inline constexpr std::string_view kMeshName = "mesh";

// Reads "RxS" into mesh. On a text that is no density, leaves mesh as it was
// and sets why to the reason, naming the field at fault:
//   "the r count '0' is not a whole number from 1 to 2000"
bool ParseMeshText(std::string_view text, MeshDensity& mesh, std::string& why);

// "160x40".
std::string MeshText(const MeshDensity& mesh);

// The option --mesh with its value: sets mesh, or returns false with the
// one-line message "--mesh: the s count 'a' is not a whole number from 1 to
// 2000".
bool ReadMeshOption(std::string_view text, std::optional<MeshDensity>& mesh, std::string& error);

// The option's lines in --help.
inline constexpr const char* kMeshUsage =
    "  --mesh RxS     mesh density: the number of steps of r and of s, each from\n"
    "                 1 to 2000; default 80x20, the classic picture. Replaces a\n"
    "                 surface file's mesh line\n";
