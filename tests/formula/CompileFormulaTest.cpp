/*
 * Checks the way from formula text to postfix program, in tables that pair an input with the
 * result it must give. ScanItem reads one item at a position in a token string; CompileFormula
 * fills a program of 256 items, closed by the end marker '%'. A compilation ends with an empty
 * message and a new program, or with a message or a thrown FloatFault and the old program
 * unchanged. For those last two, the program starts from a marked filling and is compared
 * afterwards.
 */
#include "formula/Formula.h"

#include "FormulaTestText.h"
#include "core/FloatFault.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>

namespace {

using formula_test::ProgramText;

// A program that no compilation produces, to see whether a call wrote it.
TFormulaProgram MarkedProgram() {
    // The index as value makes the items differ from one another, so moved items show up as well
    // as overwritten ones.
    TFormulaProgram program;
    for (std::size_t i = 0; i < program.size(); ++i)
        program[i] = TFormulaItem{'Q', static_cast<double>(i)};
    return program;
}

// Values are compared as bits: 0 and -0 count as different, and a NaN equals itself.
bool SameProgram(const TFormulaProgram& a, const TFormulaProgram& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Tag != b[i].Tag ||
            std::bit_cast<std::uint64_t>(a[i].Value) != std::bit_cast<std::uint64_t>(b[i].Value))
            return false;
    return true;
}

std::string Repeat(std::string_view part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

// Positions count from 1: in "12.5+x" the '+' is at 5, while 0 and 7 lie outside and find nothing.
// The kind is '$' for a number, '#' for one with more than one point, and otherwise the byte
// itself.
struct ScanRow {
    const char* tokens;
    std::int32_t position;
    bool found;
    std::uint8_t kind;
    double value;        // for numbers only
    std::int32_t length; // for numbers only
};

TEST(ScanItem, ReadsNumbersAndSingleByteItems) {
    const ScanRow rows[] = {
        {"12.5+x", 1, true, '$', 12.5, 4}, {"12.5+x", 3, true, '$', 0.5, 2},
        {"12.5+x", 5, true, '+', 0, 0},    {"12.5+x", 6, true, 'x', 0, 0},
        {"12.5+x", 7, false, 0, 0, 0},     {"12.5+x", 0, false, 0, 0, 0},
        {"", 1, false, 0, 0, 0},           {"007*P", 1, true, '$', 7.0, 3},
        {"0.1)", 1, true, '$', 0.1, 3},    {"2(3", 3, true, '$', 3.0, 1},
        {"\xC8(R)", 1, true, 0xC8, 0, 0},  {"1.2.3", 1, true, '#', 0, 5},
        {"1..2+", 1, true, '#', 0, 4},
    };
    // No row expects these two values, so an output that still holds them was not written.
    constexpr double kUnset = -99.0;
    constexpr std::int32_t kUnsetLength = -7;
    for (const ScanRow& row : rows) {
        double value = kUnset;
        std::uint8_t kind = 0;
        std::int32_t length = kUnsetLength;
        const bool found = ScanItem(row.tokens, row.position, value, kind, length);
        SCOPED_TRACE(std::string(row.tokens) + " at " + std::to_string(row.position));
        EXPECT_EQ(found, row.found);
        EXPECT_EQ(kind, row.kind);
        const bool number = row.kind == '$' || row.kind == '#';
        if (row.kind == '$') {
            EXPECT_EQ(value, row.value);
        } else if (!number) {
            EXPECT_EQ(value, kUnset); // only numbers write the value and the length
        }
        EXPECT_EQ(length, number ? row.length : kUnsetLength);
    }
}

// 400 nines lie far above the largest double, about 1.8e308. FAIL leaves the test at once if the
// call returns.
TEST(ScanItem, NumberBeyondDoubleRangeIsAnOverflowFault) {
    double value = 0.0;
    std::uint8_t kind = 0;
    std::int32_t length = 0;
    try {
        ScanItem(std::string(400, '9'), 1, value, kind, length);
        FAIL() << "no fault";
    } catch (const FloatFault& fault) {
        EXPECT_EQ(fault.Kind(), FloatFaultKind::Overflow);
    }
}

// The expected program as text: variables in capitals, functions and negation as the hexadecimal
// code of their tag, such as C8 for sin and C7 for negation.
struct PostfixRow {
    const char* formula;
    const char* program;
};

// Operators of equal rank group from the left, the power included: "2^3^2" becomes 2 3 ^ 2 ^,
// which is (2^3)^2. A comma reads as a decimal point. Malformed input such as "2x" or "1+" still
// compiles without a message.
TEST(CompileFormula, ProducesPostfixByPrecedence) {
    const PostfixRow rows[] = {
        {"1+2*3", "1 2 3 * +"},
        {"(1+2)*3", "1 2 + 3 *"},
        {"2-3-4", "2 3 - 4 -"},
        {"8/4/2", "8 4 / 2 /"},
        {"2^3^2", "2 3 ^ 2 ^"},
        {"1*2^3", "1 2 3 ^ *"},
        {"2^3*4", "2 3 ^ 4 *"},
        {"1-2*3+4", "1 2 3 * - 4 +"},
        // Negation: looser than * / ^, tighter than + -.
        {"-2^2", "2 2 ^ C7"},
        {"-2*3", "2 3 * C7"},
        {"-2+3", "2 C7 3 +"},
        {"-(1+2)", "1 2 + C7"},
        {"1+(-2)*3", "1 2 C7 3 * +"},
        {"2^(-1)", "2 1 C7 ^"},
        // Functions bind tightest.
        {"sin(x)^2", "X C8 2 ^"},
        {"sin(r)*(4+2*cos(s))", "R C8 4 2 S C9 * + *"},
        {"sin(cos(x))", "X C9 C8"},
        {"sqrt(abs(k-n))/fa(t)", "K N - D0 CF T D3 /"},
        {"exp(y)*ln(z)+tan(t)", "Y CA Z CB * T CD +"},
        {"arcsin(x)-arccos(y)*arctan(z)", "X D1 Y D2 Z CC * -"},
        {"sqr(r)+s", "R CE S +"},
        {"2,5", "2.5"},
        {"0.1+007", "0.1 7 +"},
        // Programs that the evaluator reports.
        {"2x", "2 X"},
        {"2(3)", "2 3"},
        {"2pi", "2 3.141592653589793"},
        {"1+", "1 +"},
        {"*2", "2 *"},
        {"(*2)", "2 *"},
        {"sin()", "C8"},
        {"-", "C7"},
        {"()", ""},
    };
    for (const PostfixRow& row : rows) {
        TFormulaProgram program = MarkedProgram();
        // A successful compilation has to clear a message left from before.
        std::string message = "stale";
        CompileFormula(row.formula, message, program);
        SCOPED_TRACE(row.formula);
        EXPECT_EQ(message, "");
        EXPECT_EQ(ProgramText(program), row.program);
        // Past the end marker the work program's filling is copied whole.
        for (const TFormulaItem& item : program) {
            if (item.Tag == '%') {
                EXPECT_EQ(std::bit_cast<std::uint64_t>(item.Value), 0u);
            }
        }
    }
}

TEST(CompileFormula, PiIsTheNearestDouble) {
    TFormulaProgram program;
    std::string message;
    CompileFormula("pi", message, program);
    ASSERT_EQ(message, "");
    EXPECT_EQ(program[0].Tag, '$');
    EXPECT_EQ(std::bit_cast<std::uint64_t>(program[0].Value), 0x400921FB54442D18u);
    EXPECT_EQ(program[1].Tag, '%');
}

struct FailureRow {
    std::string formula;
    const char* message;
};

// "1+" 128 times and a "1" make 129 numbers and 128 additions, 257 items. With "-(" 128 times the
// program would need just 129 items, but 256 operators and parentheses are open before the first
// ')'.
TEST(CompileFormula, FailureLeavesTheProgramAsItWas) {
    const FailureRow rows[] = {
        {"1.2.3", FormulaMessage::BadNumber},
        {"1..2*x", FormulaMessage::BadNumber},
        {"x+2,5.1", FormulaMessage::BadNumber},
        {")x(", FormulaMessage::BadExpression},
        {"1)+(2", FormulaMessage::BadExpression},
        {"(x", FormulaMessage::BadExpression},
        {"sin x", FormulaMessage::BadExpression},
        {"xy", FormulaMessage::BadExpression},
        // Nothing to compute: an empty token string.
        {"", FormulaMessage::BadExpression},
        {"+", FormulaMessage::BadExpression},
        // Beyond the room of a program (255 items) or of the operator stack (255 entries).
        {Repeat("1+", 128) + "1", FormulaMessage::BadExpression},
        {Repeat("1+", 127) + "(-1)", FormulaMessage::BadExpression}, // just 256 items
        {Repeat("(", 256) + "1" + Repeat(")", 256), FormulaMessage::BadExpression},
        {Repeat("-(", 128) + "1" + Repeat(")", 128), FormulaMessage::BadExpression},
    };
    for (const FailureRow& row : rows) {
        const TFormulaProgram before = MarkedProgram();
        TFormulaProgram program = before;
        std::string message;
        CompileFormula(row.formula, message, program);
        SCOPED_TRACE(row.formula.substr(0, 40));
        EXPECT_EQ(message, row.message);
        EXPECT_TRUE(SameProgram(program, before));
    }
}

// 128 numbers and 127 additions fill slots 0 to 254 and leave slot 255 for the end marker. The 255
// parentheses fill the operator stack but add no item, so a single number remains.
TEST(CompileFormula, FillsTheProgramToItsLimits) {
    TFormulaProgram program;
    std::string message;

    CompileFormula(Repeat("1+", 127) + "1", message, program); // 255 items
    ASSERT_EQ(message, "");
    EXPECT_EQ(program[253].Tag, '$');
    EXPECT_EQ(program[254].Tag, '+');
    EXPECT_EQ(program[255].Tag, '%');

    CompileFormula(Repeat("(", 255) + "1" + Repeat(")", 255), message, program);
    ASSERT_EQ(message, "");
    EXPECT_EQ(ProgramText(program), "1");
}

// A caller that catches the fault must still hold its earlier program, just as after a message.
TEST(CompileFormula, NumberBeyondDoubleRangeIsAnOverflowFault) {
    const TFormulaProgram before = MarkedProgram();
    TFormulaProgram program = before;
    std::string message;
    try {
        CompileFormula(std::string(400, '9') + "+1", message, program);
        FAIL() << "no fault";
    } catch (const FloatFault& fault) {
        EXPECT_EQ(fault.Kind(), FloatFaultKind::Overflow);
    }
    EXPECT_TRUE(SameProgram(program, before));
}

} // namespace
