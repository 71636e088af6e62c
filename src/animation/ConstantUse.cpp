#include "animation/ConstantUse.h"

#include "core/Messages.h"
#include "core/NumberText.h"
#include "formula/Formula.h"
#include "view/NumericInput.h"

#include <cctype>
#include <string>

namespace {

bool FormulaReads(const std::string& formula, char letter) {
    std::string tokens;
    NormalizeFormula(formula, tokens);
    if (tokens == FormulaMessage::BadExpression) return false;
    // In the token string a variable is its capital letter; functions are
    // bytes from 0x80 on, numbers digits and points.
    return tokens.find(letter) != std::string::npos;
}

// Whether the texts of the inputs, with their first surface, read the letter.
bool TextsRead(const PassInputs& inputs, char letter) {
    for (const PassInput& input : kPassInputs) {
        const std::string& text = inputs.*input.text;
        // A number reads no letter, and neither does a text read as 0.
        if (IsNumericInput(input) &&
            (IsValidNumber(text) ||
             ReadNumericInput(text, inputs.settings).kind == NumericReading::Kind::NoNumber))
            continue;
        if (FormulaReads(text, letter)) return true;
    }
    return false;
}

} // namespace

bool InputsRead(const PassInputs& inputs, const UserConstant& constant) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(*constant.name)));
    if (TextsRead(inputs, letter)) return true;
    // The scene's other shown surfaces, with their own formulas and limits.
    for (std::size_t k = 1; k < inputs.SurfaceCount(); ++k)
        if (inputs.more[k - 1].look.shown && TextsRead(inputs.OneSurface(k), letter)) return true;
    return false;
}

const UserConstant* ConstantToAnimate(const PassInputs& inputs) {
    for (const char* name : {"t", "k", "n"})
        if (const UserConstant* constant = FindUserConstant(name);
            constant && InputsRead(inputs, *constant))
            return constant;
    return nullptr;
}
