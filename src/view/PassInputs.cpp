#include "view/PassInputs.h"

#include "core/FloatFault.h"
#include "core/NumberText.h"
#include "view/Draw3D.h"
#include "view/NumericInput.h"

PassInputs::PassInputs() {
    for (const PassInput& input : kPassInputs)
        this->*input.text = input.initialText;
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
    draw.WinY2 = CheckFinite(CheckedDivide(CheckFinite(static_cast<double>(height) * span), width) +
                             draw.WinY1);
    return FormatTwoDecimals(draw.WinY2);
}
