#include "animation/ConstantUse.h"

#include "core/Messages.h"
#include "formula/Formula.h"

#include <cctype>
#include <string>

bool FormulasRead(const PassInputs& inputs, const UserConstant& constant) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(*constant.name)));
    for (const std::string PassInputs::*text :
         {&PassInputs::RovX, &PassInputs::RovY, &PassInputs::RovZ}) {
        std::string tokens;
        NormalizeFormula(inputs.*text, tokens);
        if (tokens == FormulaMessage::BadExpression) continue;
        // In the token string a variable is its capital letter; functions
        // are bytes from 0x80 on, numbers digits and points.
        if (tokens.find(letter) != std::string::npos) return true;
    }
    return false;
}

const UserConstant* ConstantToAnimate(const PassInputs& inputs) {
    for (const char* name : {"t", "k", "n"})
        if (const UserConstant* constant = FindUserConstant(name);
            constant && FormulasRead(inputs, *constant))
            return constant;
    return nullptr;
}
