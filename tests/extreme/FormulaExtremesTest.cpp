// Formulas far beyond what anyone types: thousands of characters, thousands
// of parentheses, numbers of thousands of digits, factorials and powers at
// the limits of 32 bits, and every byte value.
#include "ExtremeSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace extreme;
using namespace FormulaMessage;

struct FormulaRow {
    std::string formula;
    FormulaEnd end;
};

void ExpectEnds(const FormulaRow* rows, std::size_t count, const TFormulaVariables& vars = {}) {
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_EQ(EndOf(rows[i].formula, vars), rows[i].end) << Shown(rows[i].formula);
}

template <std::size_t N>
void ExpectEnds(const FormulaRow (&rows)[N], const TFormulaVariables& vars = {}) {
    ExpectEnds(rows, N, vars);
}

// A program holds 255 items and the operator stack 255 entries; beyond that
// the formula is refused as malformed, however long it is.
TEST(LongFormulas, RefusedBeyondTheProgramAndStackLimits) {
    TFormulaVariables vars;
    vars.R = 0.5;
    double nestedSine = 0.5;
    for (int i = 0; i < 127; ++i)
        nestedSine = std::sin(nestedSine);

    const FormulaRow rows[] = {
        // Sums: 2n - 1 items for n terms.
        {Repeat("r+", 127) + "r", FormulaEnd::Of(64.0)},
        {Repeat("1+", 128) + "1", FormulaEnd::Rejected(BadExpression)},
        {Repeat("1+", 4999) + "1", FormulaEnd::Rejected(BadExpression)},
        {Repeat("sin(r)*", 2000) + "1", FormulaEnd::Rejected(BadExpression)},
        // Parentheses: each open one waits on the stack.
        {Repeat("(", 255) + "r" + Repeat(")", 255), FormulaEnd::Of(0.5)},
        {Repeat("(", 256) + "r" + Repeat(")", 256), FormulaEnd::Rejected(BadExpression)},
        {Repeat("(", 5000) + "r" + Repeat(")", 5000), FormulaEnd::Rejected(BadExpression)},
        {Repeat("(", 5000) + "r", FormulaEnd::Rejected(BadExpression)},
        {Cat("r", Repeat(")", 5000)), FormulaEnd::Rejected(BadExpression)},
        {Repeat(")(", 5000), FormulaEnd::Rejected(BadExpression)},
        {Repeat("()", 5000), FormulaEnd::Refused(BadExpressionEval)},
        // A function with its "(" takes two entries.
        {Repeat("sin(", 127) + "r" + Repeat(")", 127), FormulaEnd::Of(nestedSine)},
        {Repeat("sin(", 128) + "r" + Repeat(")", 128), FormulaEnd::Rejected(BadExpression)},
        {Repeat("sin(", 3000) + "r" + Repeat(")", 3000), FormulaEnd::Rejected(BadExpression)},
        {Repeat("-(", 3000) + "r" + Repeat(")", 3000), FormulaEnd::Rejected(BadExpression)},
        // Powers wait for their right operand: 2^(2^(2^...)).
        {Repeat("1^(", 2000) + "1" + Repeat(")", 2000), FormulaEnd::Rejected(BadExpression)},
        // Refused by the checker, however long.
        {Repeat("1+", 5000) + "1 ", FormulaEnd::Rejected(BadExpression)},
        {Repeat("xy", 5000), FormulaEnd::Rejected(BadExpression)},
        {std::string(20000, '.'), FormulaEnd::Rejected(BadExpression)},
    };
    ExpectEnds(rows, vars);
}

TEST(LongFormulas, NumbersOfThousandsOfDigits) {
    const std::string tinyFraction = Cat("0.", std::string(19998, '0'), "1");
    const FormulaRow rows[] = {
        {std::string(20000, '1'), FormulaEnd::Faulted(FloatFaultKind::Overflow)},
        {Cat("1+", std::string(20000, '9')), FormulaEnd::Faulted(FloatFaultKind::Overflow)},
        {Cat("0.", std::string(20000, '3')), FormulaEnd::Of(1.0 / 3.0)},
        {std::string(20000, '0') + "7", FormulaEnd::Of(7.0)},
        {Cat("2.5", std::string(20000, '0')), FormulaEnd::Of(2.5)},
        {tinyFraction, FormulaEnd::Of(0.0)},
        {Cat("1/", tinyFraction), FormulaEnd::Refused(DivisionByZero)},
        {Cat("1", std::string(20000, '.'), "1"), FormulaEnd::Rejected(BadNumber)},
        // At the top of the double range.
        {Cat("1", std::string(308, '0')), FormulaEnd::Of(1e308)},
        {Cat("1", std::string(309, '0')), FormulaEnd::Faulted(FloatFaultKind::Overflow)},
        {Cat("179769313486231580", std::string(291, '0')), FormulaEnd::Of(1.7976931348623157e308)},
        {Cat("179769313486231581", std::string(291, '0')),
         FormulaEnd::Faulted(FloatFaultKind::Overflow)},
        {Cat("1", std::string(308, '0'), "*10"), FormulaEnd::Faulted(FloatFaultKind::Overflow)},
        {Cat("1", std::string(200, '0'), "*1", std::string(200, '0')),
         FormulaEnd::Faulted(FloatFaultKind::Overflow)},
        {Cat("-1", std::string(308, '0'), "-1", std::string(308, '0')),
         FormulaEnd::Faulted(FloatFaultKind::Overflow)},
    };
    ExpectEnds(rows);
}

TEST(FormulaExtremes, FactorialsAndPowersAtTheLimitsOfThirtyTwoBits) {
    // The tangent is the quotient of sine and cosine in extended precision.
    const long double huge = 1e300;
    const double tanOfHuge = static_cast<double>(std::sin(huge) / std::cos(huge));
    const FormulaRow rows[] = {
        // The factorial is a product of doubles, which overflows from 171! on,
        // however far beyond 32 bits the argument lies.
        {"fa(12)", FormulaEnd::Of(479001600.0)},
        {"fa(13)", FormulaEnd::Of(6227020800.0)},
        {"fa(170)", FormulaEnd::Of(0x1.4ab7864418635p+1019)},
        {"fa(171)", FormulaEnd::Faulted(FloatFaultKind::Overflow)},
        {"fa(100000)", FormulaEnd::Faulted(FloatFaultKind::Overflow)},
        {"FA(100000)*r+1", FormulaEnd::Faulted(FloatFaultKind::Overflow)},
        {"fa(2147483647)", FormulaEnd::Faulted(FloatFaultKind::Overflow)},
        {"fa(2147483648)", FormulaEnd::Faulted(FloatFaultKind::Overflow)},
        {Cat("fa(", std::string(300, '9'), ")"), FormulaEnd::Faulted(FloatFaultKind::Overflow)},
        {"fa(-100000)", FormulaEnd::Refused(BadFactorialArgument)},
        {"fa(100000.5)", FormulaEnd::Refused(BadFactorialArgument)},
        // Integer exponents are multiplied out one factor at a time.
        {"1^2147483647", FormulaEnd::Of(1.0)},
        {"(-1)^2147483647", FormulaEnd::Of(-1.0)},
        {"0.5^2147483647", FormulaEnd::Of(0.0)},
        {"(-0.5)^2147483647", FormulaEnd::Of(-0.0)},
        {"2^2147483647", FormulaEnd::Faulted(FloatFaultKind::Overflow)},
        // Beyond 65536 factors the power is worked out by squaring: a power of
        // |x| < 1 far below the smallest double is zero (the loop's product
        // would stop on a subnormal that a factor rounds back to itself), and
        // its reciprocal is beyond the range.
        {"0.9^2147483647", FormulaEnd::Of(0.0)},
        {"0.99^2147483647", FormulaEnd::Of(0.0)},
        {"(-0.9)^2147483647", FormulaEnd::Of(-0.0)},
        {"(-0.9)^2147483646", FormulaEnd::Of(0.0)},
        {"(-0.75)^2147483647", FormulaEnd::Of(-0.0)},
        {"0.6^(-2147483648)", FormulaEnd::Faulted(FloatFaultKind::Overflow)},
        {"ln(2)^2147274199", FormulaEnd::Of(0.0)},
        // Up to 65536 factors the loop stays, subnormal stops and all.
        {"0.9^65536", FormulaEnd::Of(std::ldexp(5.0, -1074))},
        {"(-0.75)^65535", FormulaEnd::Of(-std::ldexp(2.0, -1074))},
        {"2^(-2147483647)", FormulaEnd::Faulted(FloatFaultKind::Overflow)},
        {"1^(-2147483648)", FormulaEnd::Of(1.0)},
        {"2^2147483648", FormulaEnd::Faulted(FloatFaultKind::InvalidOperation)},
        {"2^(-2147483649)", FormulaEnd::Faulted(FloatFaultKind::InvalidOperation)},
        {"0^(-1)", FormulaEnd::Faulted(FloatFaultKind::DivisionByZero)},
        {"2^1023", FormulaEnd::Of(std::ldexp(1.0, 1023))},
        {"2^1024", FormulaEnd::Faulted(FloatFaultKind::Overflow)},
        {"0.5^1074", FormulaEnd::Of(std::ldexp(1.0, -1074))},
        {"0.5^1075", FormulaEnd::Of(0.0)},
        {"2^(-1023)", FormulaEnd::Of(std::ldexp(1.0, -1023))},
        {"2^(-1024)", FormulaEnd::Faulted(FloatFaultKind::Overflow)},
        {"2^1023.5", FormulaEnd::Of(static_cast<double>(std::exp(1023.5L * std::log(2.0L))))},
        {"2^1024.5", FormulaEnd::Faulted(FloatFaultKind::Overflow)},
        {"exp(709)", FormulaEnd::Of(std::exp(709.0))},
        {"exp(1000)", FormulaEnd::Faulted(FloatFaultKind::Overflow)},
        {"exp(-100000)", FormulaEnd::Of(0.0)},
        {Cat("sqr(", std::string(200, '9'), ")"), FormulaEnd::Faulted(FloatFaultKind::Overflow)},
        {Cat("sin(", std::string(300, '9'), ")"), FormulaEnd::Of(std::sin(1e300))},
        {Cat("tan(", std::string(300, '9'), ")"), FormulaEnd::Of(tanOfHuge)},
        {Cat("arctan(", std::string(300, '9'), ")"), FormulaEnd::Of(std::atan(1e300))},
        {Cat("ln(", std::string(300, '9'), ")"), FormulaEnd::Of(std::log(1e300))},
        {Cat("1/", std::string(300, '9')), FormulaEnd::Of(1.0 / 1e300)},
    };
    ExpectEnds(rows);
}

// The letters get values of their own, so that each shows which one was read.
TFormulaVariables DistinctLetters() {
    TFormulaVariables v;
    v.K = 1.5;
    v.N = 2.5;
    v.R = 3.5;
    v.S = 4.5;
    v.T = 5.5;
    v.X = 6.5;
    v.Y = 7.5;
    v.Z = 8.5;
    return v;
}

// The value of a variable letter, either case; nullopt for any other byte.
std::optional<double> LetterValue(int byte, const TFormulaVariables& v) {
    switch (byte) {
    case 'K':
    case 'k': return v.K;
    case 'N':
    case 'n': return v.N;
    case 'R':
    case 'r': return v.R;
    case 'S':
    case 's': return v.S;
    case 'T':
    case 't': return v.T;
    case 'X':
    case 'x': return v.X;
    case 'Y':
    case 'y': return v.Y;
    case 'Z':
    case 'z': return v.Z;
    default: return std::nullopt;
    }
}

// A single byte is a formula of its own when it is a digit or a variable
// letter. A lone operator other than "+" passes the checker and the compiler
// but leaves the evaluator without operands; a lone "+" is dropped as unary
// and leaves the compiler nothing. Every other byte, control characters,
// blanks, punctuation, the other letters and every byte above 127 included,
// is refused by the checker.
TEST(FormulaBytes, EveryByteAlone) {
    const TFormulaVariables vars = DistinctLetters();
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const std::string formula(1, static_cast<char>(byte));
        FormulaEnd expected = FormulaEnd::Rejected(BadExpression);
        if (byte >= '0' && byte <= '9')
            expected = FormulaEnd::Of(byte - '0');
        else if (const auto v = LetterValue(byte, vars))
            expected = FormulaEnd::Of(*v);
        else if (std::string_view("-*/^").find(static_cast<char>(byte)) != std::string_view::npos)
            expected = FormulaEnd::Refused(BadExpressionEval);
        EXPECT_EQ(EndOf(formula, vars), expected);
    }
}

// Between two "+" only a digit or a variable letter fits.
TEST(FormulaBytes, EveryByteInsideASum) {
    const TFormulaVariables vars = DistinctLetters();
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const std::string formula = Cat("1+", std::string(1, static_cast<char>(byte)), "+r");
        FormulaEnd expected = FormulaEnd::Rejected(BadExpression);
        if (byte >= '0' && byte <= '9')
            expected = FormulaEnd::Of(1.0 + (byte - '0') + vars.R);
        else if (const auto v = LetterValue(byte, vars))
            expected = FormulaEnd::Of(1.0 + *v + vars.R);
        EXPECT_EQ(EndOf(formula, vars), expected);
    }
}

} // namespace
