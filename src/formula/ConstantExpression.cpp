/*
 * Takes a text through stages: it must compile, read no letters but K, N and T, and pass the
 * program stack check before it is evaluated. Failing any of these leaves Kind::None; failing in
 * the evaluation itself gives Kind::Fault with a message.
 */
#include "formula/ConstantExpression.h"

#include "core/FloatFault.h"
#include "formula/ProgramStack.h"

namespace {

// Whether every letter the program reads is one of the user's constants.
bool ReadsConstantsOnly(const TFormulaProgram& program) {
    for (const TFormulaItem& item : program) {
        if (item.Tag == '%') break;
        if (IsVariableLetter(static_cast<char>(item.Tag)) && item.Tag != 'K' && item.Tag != 'N' &&
            item.Tag != 'T')
            return false;
    }
    return true;
}

} // namespace

ConstantExpression EvaluateConstantExpression(std::string_view text,
                                              const TFormulaVariables& constants) {
    ConstantExpression result;
    TFormulaProgram program;
    std::string message;
    try {
        CompileFormula(text, message, program);
    } catch (const FloatFault&) {
        return result; // a number beyond the range of a double: no formula
    }
    if (!message.empty() || !ReadsConstantsOnly(program) || CheckProgramStack(program).item != 0)
        return result;
    // The other letters keep their defaults, which do not matter because the program was just
    // found not to read them.
    TFormulaVariables variables;
    variables.K = constants.K;
    variables.N = constants.N;
    variables.T = constants.T;
    try {
        const double value = EvalFormula(program, variables, message);
        if (message.empty()) {
            result.kind = ConstantExpression::Kind::Value;
            // An infinite or NaN value throws here, after kind was set to Value; the handler below
            // takes the fault's text and kind becomes Fault.
            result.value = CheckFinite(value);
            return result;
        }
    } catch (const FloatFault& fault) {
        message = fault.what();
    }
    result.kind = ConstantExpression::Kind::Fault;
    result.message = message;
    return result;
}
