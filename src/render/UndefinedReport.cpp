/*
 * Describes the points where a surface is undefined, once as JSON members and once as a sentence
 * for people. Both functions read the same UndefinedPoints: the count decides whether there is
 * anything to tell, and the remaining fields describe the first such point.
 */
#include "render/UndefinedReport.h"
#include "core/NumberText.h"

#include "render/FormulaExplain.h"

#include <cmath>
#include <cstdio>

namespace {

std::string JsonText(const std::string& text) {
    std::string out = "\"";
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// JSON has no notation for infinity or NaN, so these become null.
std::string JsonValue(double value) {
    return std::isfinite(value) ? ShortestText(value) : "null";
}

} // namespace

// Begins with a comma and adds no outer braces: it belongs after another member of an open object.
std::string UndefinedJsonFields(const UndefinedPoints& undefined) {
    std::string fields = ", \"undefined\": " + std::to_string(undefined.count);
    if (undefined.count == 0) return fields + ", \"first_undefined\": null";
    fields += ", \"first_undefined\": {\"formula\": ";
    fields += undefined.formula != 0 ? std::string("\"") + undefined.formula + "\"" : "null";
    fields += ", \"message\": " + JsonText(undefined.message);
    fields += ", \"r\": " + JsonValue(undefined.r) + ", \"s\": " + JsonValue(undefined.s) + "}";
    return fields;
}

std::string UndefinedWarning(const UndefinedPoints& undefined) {
    if (undefined.count == 0) return {};
    std::string text = std::to_string(undefined.count);
    text += undefined.count == 1 ? " point where the surface is not defined is left out; it is "
                                 : " points where the surface is not defined are left out; "
                                   "the first is ";
    // A formula of 0 means that no formula is named, so this part is left out.
    if (undefined.formula != 0) text += std::string("in formula ") + undefined.formula + " ";
    text += "at r = " + ShortestText(undefined.r) + ", s = " + ShortestText(undefined.s) + ": " +
            undefined.message;
    return text;
}
