/*
 * Words the undefined points of a pass in two forms, JSON fields to append to an object already
 * begun and a one-line warning, once for the surface formulas and once for the colour formula. All
 * four functions read the same kind of record, a count with the details of the first point, and
 * look at those details only when the count is not 0. The JSON names the surface by number, the
 * warnings by the name the caller passes in.
 */
#include "reports/UndefinedReport.h"

#include "core/NumberText.h"
#include "reports/JsonText.h"

namespace {

// The first member of a point's object in a scene: its surface's number.
std::string SurfaceMember(const UndefinedPoints& undefined, bool scene) {
    // The record counts surfaces from 0 and the report from 1, so surface 1 is written as 2. The
    // trailing comma is safe because another member follows in both callers.
    return scene ? "\"surface\": " + std::to_string(undefined.surface + 1) + ", " : std::string();
}

// Where the first point lies: "in surface 2 " in a scene, else nothing.
std::string InSurface(const std::string& surface) {
    return surface.empty() ? std::string() : "in " + surface + " ";
}

} // namespace

std::string UndefinedJsonFields(const UndefinedPoints& undefined, bool scene) {
    std::string fields = ", \"undefined\": " + std::to_string(undefined.count);
    if (undefined.count == 0) return fields + ", \"first_undefined\": null";
    fields += ", \"first_undefined\": {" + SurfaceMember(undefined, scene) + "\"formula\": ";
    // The formula is a single letter, or 0 when none is known, which becomes null. Starting from a
    // std::string matters: adding a char to a bare literal would move a pointer instead of joining
    // text.
    fields += undefined.formula != 0 ? std::string("\"") + undefined.formula + "\"" : "null";
    fields += ", \"message\": " + JsonString(undefined.message);
    fields += ", \"r\": " + JsonNumber(undefined.r) + ", \"s\": " + JsonNumber(undefined.s) + "}";
    return fields;
}

std::string UndefinedWarning(const UndefinedPoints& undefined, const std::string& surface) {
    if (undefined.count == 0) return {};
    std::string text = std::to_string(undefined.count);
    text += undefined.count == 1 ? " point where the surface is not defined is left out; it is "
                                 : " points where the surface is not defined are left out; "
                                   "the first is ";
    // With a formula the surface follows it, "in formula x of surface 2 at r = ..."; without one
    // it stands alone, "in surface 2 at r = ...", or is left out when the name is empty.
    if (undefined.formula != 0)
        text += std::string("in formula ") + undefined.formula +
                (surface.empty() ? " " : " of " + surface + " ");
    else
        text += InSurface(surface);
    text += "at r = " + ShortestText(undefined.r) + ", s = " + ShortestText(undefined.s) + ": " +
            undefined.message;
    return text;
}

std::string ColourUndefinedJsonFields(const UndefinedPoints& undefined, bool scene) {
    std::string fields = ", \"colour_undefined\": " + std::to_string(undefined.count);
    if (undefined.count == 0) return fields + ", \"first_colour_undefined\": null";
    fields += ", \"first_colour_undefined\": {" + SurfaceMember(undefined, scene) +
              "\"message\": " + JsonString(undefined.message);
    fields += ", \"r\": " + JsonNumber(undefined.r) + ", \"s\": " + JsonNumber(undefined.s) + "}";
    return fields;
}

std::string ColourUndefinedWarning(const UndefinedPoints& undefined, const std::string& surface) {
    if (undefined.count == 0) return {};
    std::string text = std::to_string(undefined.count);
    text += undefined.count == 1
                ? " point where the colour formula has no value leaves its quads in the plain "
                  "colours; it is "
                : " points where the colour formula has no value leave their quads in the plain "
                  "colours; the first is ";
    return text + InSurface(surface) + "at r = " + ShortestText(undefined.r) +
           ", s = " + ShortestText(undefined.s) + ": " + undefined.message;
}
