/*
 * Reads and writes the constants' lines of a surface file. Read finds the constant by name,
 * refuses a repeat and stores the number or range in settings; AppendConstantLines writes back
 * what differs from the initial values. One reader must serve one whole file, since its lines_
 * remembers the earlier lines.
 */
#include "surfacefiles/SurfaceConstants.h"

namespace {

constexpr std::string_view kRangeSuffix = "-range";

std::string Quoted(std::string_view text) {
    return std::string("'").append(text).append("'");
}

// The text for a message: quoted when it is short printable ASCII, as a
// number would be, and otherwise said to be something else.
std::string Shown(std::string_view text) {
    if (text.size() > 32) return "a text too long for a number";
    for (const char c : text)
        if (c < 0x20 || c > 0x7E) return "a text that is no number";
    return Quoted(text);
}

} // namespace

bool SurfaceConstantReader::Read(std::string_view name, std::string_view text, int line,
                                 DrawSettings& settings, std::string& error) {
    // The name must be longer than the suffix, so a bare -range is not taken for a range; k-range
    // is looked up as k.
    const bool range = name.size() > kRangeSuffix.size() &&
                       name.substr(name.size() - kRangeSuffix.size()) == kRangeSuffix;
    const UserConstant* constant =
        FindUserConstant(range ? name.substr(0, name.size() - kRangeSuffix.size()) : name);
    if (!constant) return false;
    // Two slots for each constant: row 1 keeps its value at 2 and its range at 3. 0 means not
    // seen, so line numbers must start above 0.
    int& given = lines_[2 * ConstantRow(*constant) + (range ? 1 : 0)];
    if (given != 0) {
        error = Quoted(name) + " given twice (first on line " + std::to_string(given) + ")";
        // True means the name was a constant's, even when the line is refused; the caller must
        // look at error.
        return true;
    }
    ConstantSetting& setting = settings.*constant->setting;
    const std::string shown = Shown(text);
    if (range) {
        if (!ReadConstantRange(text, setting.from, setting.to)) {
            error = Quoted(name) + " wants FROM:TO, two numbers with FROM below TO: " + shown;
            return true;
        }
    } else if (!ReadConstantNumber(text, setting.value)) {
        error = Quoted(name) + " wants a number: " + shown;
        return true;
    }
    given = line;
    return true;
}

void AppendConstantLines(const DrawSettings& settings, std::string& bytes) {
    for (const UserConstant& constant : kUserConstants) {
        const ConstantSetting& setting = settings.*constant.setting;
        // A value of -0 reads as 0 as well; it is left out with 0.
        if (setting.value != constant.initial.value)
            bytes.append(constant.name)
                .append("=")
                .append(ConstantNumberText(setting.value))
                .append("\n");
        // One changed end writes both, as the line holds the pair.
        if (setting.from != constant.initial.from || setting.to != constant.initial.to)
            bytes.append(constant.name)
                .append(kRangeSuffix)
                .append("=")
                .append(ConstantRangeText(setting.from, setting.to))
                .append("\n");
    }
}
