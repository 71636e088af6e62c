/*
 * Moves a pass's texts between the fields of PassInputs and SceneSurface values, looks inputs up
 * in kPassInputs, and completes the window's top bound. Index 0 stands for the struct's own texts,
 * a higher i for more[i - 1]; OneSurface relies on Surface and SetSurface sharing that rule.
 */
#include "view/PassInputs.h"

#include "core/FloatFault.h"
#include "core/NumberText.h"
#include "view/Draw3D.h"
#include "view/NumericInput.h"

PassInputs::PassInputs() {
    for (const PassInput& input : kPassInputs)
        this->*input.text = input.initialText;
}

SceneSurface PassInputs::Surface(std::size_t i) const {
    if (i > 0) return more.at(i - 1);
    return {RovX, RovY, RovZ, R1, R2, S1, S2, settings.mesh, look};
}

void PassInputs::SetSurface(std::size_t i, const SceneSurface& surface) {
    if (i > 0) {
        more.at(i - 1) = surface;
        return;
    }
    RovX = surface.RovX;
    RovY = surface.RovY;
    RovZ = surface.RovZ;
    R1 = surface.R1;
    R2 = surface.R2;
    S1 = surface.S1;
    S2 = surface.S2;
    settings.mesh = surface.mesh;
    look = surface.look;
}

PassInputs PassInputs::OneSurface(std::size_t i) const {
    PassInputs one = *this;
    one.more.clear();
    // Surface(i) reads this object, not the copy, so clearing one.more beforehand does not lose
    // surface i.
    one.SetSurface(0, Surface(i));
    return one;
}

const PassInput* FindPassInput(std::string_view name) {
    for (const PassInput& input : kPassInputs)
        if (name == input.name) return &input;
    return nullptr;
}

bool IsNumericInput(const PassInput& input) {
    return input.text != &PassInputs::RovX && input.text != &PassInputs::RovY &&
           input.text != &PassInputs::RovZ;
}

std::string CompleteTopBound(TDraw3D& draw, const PassInputs& inputs, int width, int height) {
    draw.WinX1 = NumericInputValue(inputs.X1, inputs.settings);
    draw.WinX2 = NumericInputValue(inputs.X2, inputs.settings);
    draw.WinY1 = NumericInputValue(inputs.Y1, inputs.settings);
    const double span = CheckFinite(draw.WinX2 - draw.WinX1);
    // With x from -7 to 7, y1 at -6.5 and 500 x 250 pixels this is 250 * 14 / 500 - 6.5 = 0.5.
    // WinY2 keeps the unrounded value; only the returned text has two decimals.
    draw.WinY2 = CheckFinite(CheckedDivide(CheckFinite(static_cast<double>(height) * span), width) +
                             draw.WinY1);
    return FormatTwoDecimals(draw.WinY2);
}
