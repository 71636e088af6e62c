/*
 * Builds one sentence about the picture from the input texts as typed, without evaluating a
 * formula. The surface part comes first, either a single surface or a list of the shown ones, then
 * the constants, the viewpoint, the picture window and the drawing mode. The helpers return
 * fragments that bring their own separators, so their order here is also the order of the
 * sentence.
 */
#include "ui/ScreenReaderDescription.h"

#include "animation/ConstantUse.h"
#include "reports/SceneNote.h"
#include "surfacefiles/UserConstants.h"

#include <cstddef>
#include <string_view>

namespace {

// The text without the blanks around it, which a screen reader would read
// as pauses.
std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(kBlanks);
    // Text of blanks only has no first character to start from, and substr would throw on npos.
    if (first == std::string_view::npos) return {};
    // For two blanks, "sin(r)" and one blank, first is 2 and the last non-blank is 7, so 7 - 2 + 1
    // = 6 characters remain.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string Range(std::string_view from, std::string_view to) {
    std::string text = "from ";
    text += Trimmed(from);
    text += " to ";
    text += Trimmed(to);
    return text;
}

// ", with K = 2 and T = 0.5": the constants the formulas read.
std::string ConstantsRead(const PassInputs& inputs) {
    std::string text;
    int count = 0;
    for (const UserConstant& constant : kUserConstants) {
        if (!InputsRead(inputs, constant)) continue;
        text += count++ == 0 ? ", with " : " and ";
        // Holds for the letters a to z only.
        text += static_cast<char>(constant.name[0] - 'a' + 'A'); // "k" is K
        text += " = ";
        // The setting is a pointer to member, so the value is taken from the settings of these
        // very inputs.
        text += ConstantNumberText((inputs.settings.*constant.setting).value);
    }
    return text;
}

std::string ModeText(const DrawSettings& settings) {
    const char* projection =
        settings.projection == Projection::Parallel ? ", parallel projection" : "";
    // The classic view returns before shading and smooth edges are looked at, so they go
    // unmentioned even when set.
    if (settings.mode == DrawMode::Classic) return std::string("classic view") + projection;
    std::string text = "exact view";
    if (settings.shading) text += ", shaded";
    if (settings.smooth) text += ", smooth edges";
    return text + projection;
}

// "x = ..., y = ..., z = ... for r from ... to ... and s from ... to ...":
// the first surface of the inputs.
std::string SurfaceWords(const PassInputs& inputs) {
    std::string text = "x = ";
    text += Trimmed(inputs.RovX);
    text += ", y = ";
    text += Trimmed(inputs.RovY);
    text += ", z = ";
    text += Trimmed(inputs.RovZ);
    return text + " for r " + Range(inputs.R1, inputs.R2) + " and s " + Range(inputs.S1, inputs.S2);
}

// "Scene of 3 surfaces, 2 shown: surface 1, x = ...; ring, x = ...": each
// shown surface by its name.
std::string SceneWords(const PassInputs& inputs) {
    std::string surfaces;
    std::size_t shown = 0;
    for (std::size_t k = 0; k < inputs.SurfaceCount(); ++k) {
        if (!inputs.Surface(k).look.shown) continue;
        surfaces += ++shown == 1 ? ": " : "; ";
        // SurfaceWords reads the first surface only, so each one is passed as inputs of its own.
        // With none shown, the list stays empty and the text says "0 shown".
        surfaces += SurfaceName(inputs, k) + ", " + SurfaceWords(inputs.OneSurface(k));
    }
    std::string text = "Scene of " + std::to_string(inputs.SurfaceCount()) + " surfaces";
    if (shown < inputs.SurfaceCount()) text += ", " + std::to_string(shown) + " shown";
    return text + surfaces;
}

} // namespace

std::string ScreenReaderDescription(const PassInputs& inputs) {
    std::string text =
        inputs.SurfaceCount() == 1 ? "Surface " + SurfaceWords(inputs) : SceneWords(inputs);
    text += ConstantsRead(inputs);
    text += "; seen from alpha ";
    text += Trimmed(inputs.Alfa);
    text += "\u00b0, beta ";
    text += Trimmed(inputs.Beta);
    text += "\u00b0, distance ";
    text += Trimmed(inputs.D);
    text +=
        "; picture window x " + Range(inputs.X1, inputs.X2) + ", y " + Range(inputs.Y1, inputs.Y2);
    text += "; " + ModeText(inputs.settings);
    return text;
}
