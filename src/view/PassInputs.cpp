#include "view/PassInputs.h"

#include "core/FloatFault.h"
#include "core/NumberText.h"
#include "view/Draw3D.h"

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

std::string CompleteTopBound(TDraw3D& draw, const std::string& x1, const std::string& x2,
                             const std::string& y1, int width, int height) {
    draw.WinX1 = ReadNumber(x1);
    draw.WinX2 = ReadNumber(x2);
    draw.WinY1 = ReadNumber(y1);
    const double span = CheckFinite(draw.WinX2 - draw.WinX1);
    draw.WinY2 = CheckFinite(CheckedDivide(CheckFinite(static_cast<double>(height) * span), width) +
                             draw.WinY1);
    return FormatTwoDecimals(draw.WinY2);
}
