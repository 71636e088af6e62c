/*
 * Reads and writes the RxS text of a mesh density. ParseMeshText does the work and ReadMeshOption
 * wraps it for --mesh; both build the result apart and assign it only when the whole text has
 * passed.
 */
#include "surfacefiles/MeshSetting.h"

#include <charconv>

namespace {

// One count: digits only (no sign, no blanks), from 1 to kMaxMeshSteps.
bool ParseCount(std::string_view text, int& count) {
    // The digits are checked first because from_chars would accept a minus sign. A number too
    // large for int, such as 99999999999, fails through ec.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
    return ec == std::errc() && end == text.data() + text.size() && count >= 1 &&
           count <= kMaxMeshSteps;
}

// The text in single quotes.
std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    quoted += text;
    quoted += '\'';
    return quoted;
}

} // namespace

bool ParseMeshText(std::string_view text, MeshDensity& mesh, std::string& why) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) {
        why = Quoted(text);
        why += " is not RxS (the steps of r and of s, such as 160x40)";
        return false;
    }
    // Split at the first x only, so 1x2x3 gives the fields 1 and 2x3, and the second is refused as
    // the s count.
    const std::string_view fields[2] = {text.substr(0, x), text.substr(x + 1)};
    const char* names[2] = {"r", "s"};
    int counts[2] = {};
    for (int i = 0; i < 2; ++i)
        if (!ParseCount(fields[i], counts[i])) {
            why = std::string("the ") + names[i] + " count " + Quoted(fields[i]) +
                  " is not a whole number from 1 to " + std::to_string(kMaxMeshSteps);
            return false;
        }
    mesh = {counts[0], counts[1]};
    return true;
}

std::string MeshText(const MeshDensity& mesh) {
    return std::to_string(mesh.r) + "x" + std::to_string(mesh.s);
}

bool ReadMeshOption(std::string_view text, std::optional<MeshDensity>& mesh, std::string& error) {
    MeshDensity read;
    std::string why;
    if (!ParseMeshText(text, read, why)) {
        error.assign("--mesh: ").append(why);
        return false;
    }
    mesh = read;
    return true;
}
