/*
 * Tries a text first as a number, then as a formula of constants, and falls back to the number
 * rule when neither gives a value. The kind in the result records which way was taken, so a caller
 * can tell a typed 0 from a text that merely reads as 0.
 */
#include "view/NumericInput.h"

#include "core/Messages.h"
#include "core/NumberText.h"
#include "formula/ConstantExpression.h"

NumericReading ReadNumericInput(std::string_view text, const DrawSettings& settings) {
    NumericReading reading;
    if (IsValidNumber(text)) {
        reading.value = ReadNumber(text);
        return reading;
    }
    TFormulaVariables constants;
    constants.K = settings.k.value;
    constants.N = settings.n.value;
    constants.T = settings.t.value;
    // The number rule reads no comma as a point ("1,5" is 0), and neither
    // does a formula of constants here, which the formulas' own comma rule
    // would read as 1.5.
    const ConstantExpression expression = text.find(',') == std::string_view::npos
                                              ? EvaluateConstantExpression(text, constants)
                                              : ConstantExpression{};
    switch (expression.kind) {
    case ConstantExpression::Kind::Value:
        reading.kind = NumericReading::Kind::Expression;
        reading.value = expression.value;
        return reading;
    case ConstantExpression::Kind::Fault: {
        reading.kind = NumericReading::Kind::Fault;
        reading.fault = expression.message;
        // The brackets are added only around a gloss that exists, so a message without one stays
        // as it is.
        const std::string_view gloss = MessageGloss(expression.message);
        if (!gloss.empty()) reading.fault.append(" (").append(gloss).append(")");
        break;
    }
    case ConstantExpression::Kind::None: reading.kind = NumericReading::Kind::NoNumber; break;
    }
    // Only Fault and NoNumber break out to here: "1/0" keeps its kind and message, and its value
    // is still the number rule's.
    reading.value = ReadNumber(text);
    return reading;
}

double NumericInputValue(std::string_view text, const DrawSettings& settings) {
    return ReadNumericInput(text, settings).value;
}
