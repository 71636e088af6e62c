#include "formula/FormulaFault.h"

#include "core/FloatFault.h"
#include "formula/Formula.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace FormulaMessage;

std::string Repeat(std::string_view part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

// What CompileFormula answers: its message, or the text of its fault.
std::string CompilerAnswer(std::string_view formula) {
    TFormulaProgram program;
    std::string message;
    try {
        CompileFormula(formula, message, program);
    } catch (const FloatFault& fault) {
        return fault.what();
    }
    return message;
}

struct FaultRow {
    std::string formula;
    const char* message;
    std::int32_t position;
    const char* reason;
};

TEST(FindFormulaFault, PlaceAndReasonOfEachKindOfFault) {
    const FaultRow rows[] = {
        // Characters and words.
        {"sin x", BadExpression, 4, "blank not allowed"},
        {"x;y", BadExpression, 2, "';' not allowed"},
        {"2*m", BadExpression, 3, "letter 'm' not allowed"},
        {"x*\xC3\xA9", BadExpression, 3, "non-ASCII character not allowed"},
        {"x\t", BadExpression, 2, "control character not allowed"},
        {"r+xy", BadExpression, 3, "unknown name 'xy'"},
        {"1+Sinx(r)", BadExpression, 3, "unknown name 'Sinx'"},
        {"2*sin", BadExpression, 3, "'sin' without '('"},
        {"1e5", BadExpression, 2, "'e' is no variable"},
        {"r+bx", BadExpression, 3, "no name begins with 'b'"},
        // The first failing check decides: characters before syntax.
        {"2*-3 ", BadExpression, 5, "blank not allowed"},
        // Operators without an operand, points without digits.
        {"2*-3", BadExpression, 3, "'-' right after '*'"},
        {"(x+)", BadExpression, 3, "'+' without an operand before ')'"},
        {".5", BadExpression, 1, "no digit before '.'"},
        {"x+,5", BadExpression, 3, "no digit before ','"},
        {"5.", BadExpression, 2, "no digit after '.'"},
        // Parentheses.
        {"(x", BadExpression, 1, "'(' without ')'"},
        {"sin(x)+(r*(s)", BadExpression, 8, "'(' without ')'"},
        {"x)", BadExpression, 2, "')' without '('"},
        {"(1+2))*(3", BadExpression, 6, "')' without '('"}, // found by the compiler
        {"sin(r))+(s", BadExpression, 7, "')' without '('"},
        // Numbers.
        {"x+1.2.3", BadNumber, 3, "number with more than one point"},
        {"sin(+1..2)", BadNumber, 6, "number with more than one point"},
        {"1+" + std::string(400, '9'), "Floating point overflow", 3,
         "number beyond the range of a double"},
        {"(" + std::string(400, '9') + "+1.2.3)", "Floating point overflow", 2,
         "number beyond the range of a double"},
        // Nothing to compute.
        {"", BadExpression, 0, "empty formula"},
        {"+", BadExpression, 1, "a sign alone"},
        // Beyond the room of a program or of the operator stack.
        {Repeat("1+", 127) + "1-x+r", BadExpression, 257, "too long: more than 255 items"},
        {Repeat("1+", 128) + "1", BadExpression, 257, "too long: more than 255 items"},
        {Repeat("(", 256) + "1" + Repeat(")", 256), BadExpression, 256,
         "nested too deeply: more than 255 operators and '(' waiting"},
    };
    for (const FaultRow& row : rows) {
        SCOPED_TRACE(row.formula.substr(0, 40));
        const FormulaFault fault = FindFormulaFault(row.formula);
        EXPECT_EQ(fault.message, row.message);
        EXPECT_EQ(fault.position, row.position);
        EXPECT_EQ(fault.reason, row.reason);
        EXPECT_EQ(fault.message, CompilerAnswer(row.formula));
    }
}

TEST(FindFormulaFault, NothingForAFormulaThatCompiles) {
    // Including what the evaluator rejects later: that is no compiler fault.
    for (const char* formula :
         {"sin(r)*(4+2*cos(s))", "-x^2", "+x", "2,5*pi", "()", "1+", "2x", "fa(-1)", "(*2)"}) {
        const FormulaFault fault = FindFormulaFault(formula);
        EXPECT_EQ(fault.message, "") << formula;
        EXPECT_EQ(fault.position, 0) << formula;
        EXPECT_EQ(fault.reason, "") << formula;
    }
}

// Every formula of up to three characters from an alphabet that reaches
// every check: the same answer as the compiler, a reason exactly when it
// refuses, and a position inside the formula.
TEST(FindFormulaFault, AgreesWithTheCompilerOnShortFormulas) {
    const std::string_view alphabet = "1.,+-*/^()xSiNeP\xE1 ";
    std::vector<std::string> formulas = {""};
    for (std::size_t begin = 0, length = 0; length < 3; ++length) {
        const std::size_t end = formulas.size();
        for (std::size_t i = begin; i < end; ++i)
            for (const char c : alphabet)
                formulas.push_back(formulas[i] + c);
        begin = end;
    }
    for (const std::string& formula : formulas) {
        const FormulaFault fault = FindFormulaFault(formula);
        const std::string answer = CompilerAnswer(formula);
        ASSERT_EQ(fault.message, answer) << formula;
        ASSERT_EQ(fault.reason.empty(), answer.empty()) << formula;
        ASSERT_GE(fault.position, 0) << formula;
        ASSERT_LE(fault.position, static_cast<std::int32_t>(formula.size())) << formula;
    }
}

} // namespace
