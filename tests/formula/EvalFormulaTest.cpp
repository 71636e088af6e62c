/*
 * Compiles short formulas and evaluates them, checking the returned value together with how the
 * evaluation ended. Failures come in two forms: a message beside a return value, for malformed
 * formulas and arguments outside a function's domain, and a thrown FloatFault for arithmetic
 * faults such as overflow. The message is also an input, since a compilation error left in it
 * stops the evaluation. The global operator new and delete are replaced so that the last test can
 * count allocations.
 */
#include "formula/Formula.h"

#include "core/FloatFault.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <new>
#include <string>

// Counts the allocations of this test program, to show that an evaluation makes none.
namespace {
// Counts from program start, the test framework's own allocations included, so just the difference
// between two readings means anything.
int g_allocations = 0;
}

// malloc may return null for zero bytes, while operator new has to return a valid pointer or
// throw, so one byte is requested instead. The default new[] calls this function, so arrays are
// counted too.
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// The replaced operator new takes its memory from malloc, so this and the sized form below have to
// return it with free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace FormulaMessage;

TFormulaProgram Compile(const std::string& formula) {
    TFormulaProgram program;
    std::string message;
    CompileFormula(formula, message, program);
    EXPECT_EQ(message, "") << formula;
    return program;
}

// The message goes into EvalFormula as well as out, so callers pass a fresh one for each formula.
double Eval(const std::string& formula, const TFormulaVariables& variables, std::string& message) {
    return EvalFormula(Compile(formula), variables, message);
}

std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// The value is what the call returns even beside a message: 0 for an argument outside its domain,
// the top of the stack when values are left over.
struct ValueRow {
    const char* formula;
    double value;
    const char* message;
};

// The threshold is 1e-15: 0.1^16 is about 1e-16 and counts as zero for a division. The cosine of
// the double nearest to pi/2 is about 6e-17, not zero, yet the tangent is reported as undefined. A
// negative base takes a whole exponent, as in (-2)^3 = -8, but not 1/3.
TEST(EvalFormula, ValuesAndDomainMessages) {
    const double pi = 3.141592653589793;
    const ValueRow rows[] = {
        {"1+2*3", 7, ""},
        {"(1+2)*3", 9, ""},
        {"2-3-4", -5, ""},
        {"-2^2", -4, ""},
        {"-2+3", 1, ""},
        {"1/0.001", 1000, ""},
        {"1/0", 0, DivisionByZero},
        {"1/(0.1^16)", 0, DivisionByZero},
        {"1/(0.1^400)", 0, DivisionByZero}, // the power underflows to zero, no fault
        // The double nearest to 1e-15 passes every test against the threshold.
        {"1/0.000000000000001", 999999999999999.9, ""},
        {"1/0.0000000000000009", 0, DivisionByZero},
        {"ln(0.000000000000001)", -34.538776394910684, ""},
        {"ln(0.0000000000000009)", 0, BadLogArgument},
        {"0.000000000000001^0.5", 3.162277660168379e-08, ""},
        {"0.0000000000000009^0.5", 0, BadPowerBase},
        {"0^0", 1, ""},
        {"0^2", 0, ""},
        {"(-2)^3", -8, ""},
        {"2^(-1)", 0.5, ""},
        {"2^3^2", 64, ""},
        {"2^0.5", std::sqrt(2.0), ""},
        {"4^1.5", 8, ""},
        {"(-8)^(1/3)", 0, BadPowerBase},
        {"0^0.5", 0, BadPowerBase},
        {"ln(1)", 0, ""},
        {"ln(0)", 0, BadLogArgument},
        {"ln(-1)", 0, BadLogArgument},
        {"exp(1)", std::exp(1.0), ""},
        {"tan(0)", 0, ""},
        {"tan(pi/4)", 1, ""},
        {"tan(pi/2)", 0, UndefinedTangent},
        {"sqrt(0)", 0, ""},
        {"sqrt(-1)", 0, NegativeSqrtArgument},
        {"sqr(-3)", 9, ""},
        {"abs(-3)", 3, ""},
        {"sin(pi/2)+cos(pi)", 0, ""},
        {"arctan(1)*4", pi, ""},
        {"arcsin(0.5)*6", pi, ""},
        {"arcsin(1.5)", 0, BadArcSinArgument},
        {"arcsin(-1.0000001)", 0, BadArcSinArgument},
        {"arccos(1)", 0, ""},
        {"arccos(0.5)*3", pi, ""},
        {"arccos(-2)", 0, BadArcCosArgument},
        {"fa(0)", 1, ""},
        {"fa(1)", 1, ""},
        {"fa(5)", 120, ""},
        {"fa(13)", 6227020800, ""},
        {"fa(1000.5)", 0, BadFactorialArgument},
        {"fa(-1)", 0, BadFactorialArgument},
        {"fa(2.5)", 0, BadFactorialArgument},
        {"fa(-3000000000)", 0, BadFactorialArgument},
        // The first message ends the evaluation, before any later fault.
        {"1/0*exp(1000)", 0, DivisionByZero},
        {"ln(0)*(1/0)", 0, BadLogArgument},
        // Values left over: the top one comes back with the message.
        {"2x", 5, BadExpressionEval},
        {"2(3)", 3, BadExpressionEval},
        {"2pi", pi, BadExpressionEval},
        // Operators short of operands never read below the stack.
        {"1+", 0, BadExpressionEval},
        {"*2", 0, BadExpressionEval},
        {"(*2)", 0, BadExpressionEval},
        {"sin()", 0, BadExpressionEval},
        {"-", 0, BadExpressionEval},
        {"(*2)*(*3)", 0, BadExpressionEval}, // the last * finds no value at all
        {"()", 0, BadExpressionEval},
    };
    TFormulaVariables variables;
    // Needed by "2x", the one row with a variable: 2 and 5 are left on the stack, and the 5 comes
    // back.
    variables.X = 5.0;
    for (const ValueRow& row : rows) {
        std::string message;
        const double value = Eval(row.formula, variables, message);
        SCOPED_TRACE(row.formula);
        EXPECT_EQ(message, row.message);
        // Allows four units in the last place, because rows such as arcsin(0.5)*6 round along the
        // way.
        EXPECT_DOUBLE_EQ(value, row.value);
    }
}

// 22! is 2^19 times an odd number below 2^53, so a double holds it exactly; 23! needs more bits.
// The last two literals end in .0 because they exceed the range of 64-bit integers.
TEST(EvalFormula, FactorialsAreExactUpTo22) {
    // clang-format off
    const double factorials[] = {
        1, 1, 2, 6, 24, 120, 720, 5040, 40320, 362880, 3628800, 39916800, 479001600,
        6227020800, 87178291200, 1307674368000, 20922789888000, 355687428096000,
        6402373705728000, 121645100408832000, 2432902008176640000,
        51090942171709440000.0, 1124000727777607680000.0,
    };
    // clang-format on
    for (std::size_t n = 0; n < std::size(factorials); ++n) {
        const std::string formula = "fa(" + std::to_string(n) + ")";
        std::string message;
        EXPECT_EQ(Bits(Eval(formula, {}, message)), Bits(factorials[n])) << formula;
        EXPECT_EQ(message, "") << formula;
    }
}

struct BitsRow {
    const char* formula;
    std::uint64_t bits;
};

// pi/2 has the digits of pi with the exponent one lower, hence 0x3FF9 beside 0x4009 at the front,
// and arcsin(-1) differs from arcsin(1) just in the sign bit. 170! is the largest factorial within
// the double range.
TEST(EvalFormula, ExactBitPatterns) {
    const BitsRow rows[] = {
        {"pi", 0x400921FB54442D18u},
        {"arcsin(1)", 0x3FF921FB54442D18u},
        {"arcsin(-1)", 0xBFF921FB54442D18u},
        {"arccos(-1)", 0x400921FB54442D18u},
        {"arccos(0)", 0x3FF921FB54442D18u},
        {"arcsin(0.5)", Bits(0.5235987755982989)},
        // Correctly rounded values that the long double steps reach and the
        // same steps in double miss by an ulp.
        {"arcsin(0.01)", Bits(0.010000166674167114)},
        {"arccos(0.008)", Bits(1.5627962414591057)},
        {"tan(0.13)", Bits(0.13073731800446006)},
        {"2^1.5", Bits(2.8284271247461903)},
        // The factorial's products rounded one by one, four units in the last
        // place below the nearest double to 170!.
        {"fa(170)", Bits(0x1.4ab7864418635p+1019)},
    };
    for (const BitsRow& row : rows) {
        std::string message;
        const double value = Eval(row.formula, {}, message);
        EXPECT_EQ(message, "") << row.formula;
        EXPECT_EQ(Bits(value), row.bits) << row.formula << " gave " << value;
    }
}

struct FaultRow {
    const char* formula;
    FloatFaultKind kind;
};

// 0.5^1050 is subnormal but not zero, so its reciprocal overflows; 0.5^1100 underflows to zero,
// and the reciprocal divides by zero. A whole exponent of 3000000000 exceeds the 32-bit integer
// range and gives an invalid operation. In exp(1000)*(1/0) the fault comes before the division can
// set its message.
TEST(EvalFormula, ArithmeticFaults) {
    const FaultRow rows[] = {
        {"exp(1000)", FloatFaultKind::Overflow},
        {"10^400", FloatFaultKind::Overflow},
        {"10^200*10^200", FloatFaultKind::Overflow},
        {"10^308+10^308", FloatFaultKind::Overflow},
        {"-10^308-10^308", FloatFaultKind::Overflow},
        {"10^308/0.01", FloatFaultKind::Overflow},
        {"sqr(10^200)", FloatFaultKind::Overflow},
        {"2^1024.5", FloatFaultKind::Overflow},
        {"0.5^(-1050)", FloatFaultKind::Overflow},
        {"exp(1000)*(1/0)", FloatFaultKind::Overflow},
        {"0^(-1)", FloatFaultKind::DivisionByZero},
        {"0.5^(-1100)", FloatFaultKind::DivisionByZero},
        {"2^3000000000", FloatFaultKind::InvalidOperation},
        {"2^(-3000000000)", FloatFaultKind::InvalidOperation},
        {"fa(171)", FloatFaultKind::Overflow},
        {"fa(100000)", FloatFaultKind::Overflow},
        {"fa(3000000000)", FloatFaultKind::Overflow},
    };
    for (const FaultRow& row : rows) {
        // Compiled outside the try block, so a fault from compiling cannot pass for the expected
        // one.
        const TFormulaProgram program = Compile(row.formula);
        std::string message;
        try {
            const double value = EvalFormula(program, {}, message);
            ADD_FAILURE() << row.formula << " gave " << value << " " << message;
        } catch (const FloatFault& fault) {
            EXPECT_EQ(fault.Kind(), row.kind) << row.formula;
        }
    }
}

// The two compilation messages stay in place and 0 comes back. Messages of an earlier evaluation
// are cleared and 1+2 gives 3, so one string can serve many calls.
TEST(EvalFormula, MessageOnEntry) {
    const struct {
        const char* before;
        const char* after;
        double value;
    } rows[] = {
        {BadExpression, BadExpression, 0.0}, // a failed compilation: nothing is evaluated
        {BadNumber, BadNumber, 0.0},
        {DivisionByZero, "", 3.0}, // left from an earlier evaluation: evaluated afresh
        {BadExpressionEval, "", 3.0},
        {"", "", 3.0},
    };
    const TFormulaProgram program = Compile("1+2");
    for (const auto& row : rows) {
        std::string message = row.before;
        EXPECT_EQ(EvalFormula(program, {}, message), row.value) << row.before;
        EXPECT_EQ(message, row.after) << row.before;
    }
}

// r*10+s tells the two parameters apart: r = 1 and s = 2 give 12, swapped they would give 21. The
// expected values repeat the formula's operations in the same order, because EXPECT_EQ leaves no
// room for rounding.
TEST(EvalFormula, ParametersReachTheFormula) {
    const TFormulaProgram linear = Compile("r*10+s");
    const TFormulaProgram torus = Compile("sin(r)*(4+2*cos(s))");
    const double points[][2] = {{1.0, 2.0}, {3.0, 0.5}, {-0.25, 6.28}};
    for (const auto& p : points) {
        TFormulaVariables variables;
        variables.R = p[0];
        variables.S = p[1];
        std::string message;
        EXPECT_EQ(EvalFormula(linear, variables, message), p[0] * 10 + p[1]);
        EXPECT_EQ(EvalFormula(torus, variables, message),
                  std::sin(p[0]) * (4 + 2 * std::cos(p[1])));
        EXPECT_EQ(message, "");
    }
}

// A power of a base next to 1 with the largest exponent: one value, worked
// out by squaring, as close to the true power as the base allows.
TEST(EvalFormula, LargestPowerOfABaseNearOne) {
    // 2147483647 is the largest signed 32-bit integer. For r = 1 the base is about 1 - 5e-13 and
    // the power about exp(-0.00107), or 0.9989.
    const TFormulaProgram program = Compile("cos(r/1000000)^2147483647");
    for (const double r : {0.0, 1.0, 3.0, -2.5}) {
        TFormulaVariables variables;
        variables.R = r;
        std::string message;
        const double base = std::cos(r / 1000000);
        // Each squaring doubles the relative error made so far, about thirty times over, so the
        // tolerance is far wider than a unit in the last place.
        EXPECT_NEAR(EvalFormula(program, variables, message),
                    std::exp(2147483647.0 * std::log(base)), 1e-7)
            << r;
        EXPECT_EQ(message, "");
    }
}

// One field at a time is 7 and the rest keep their initial zero, so a letter must give 7 for its
// own field and 0 for the other seven.
TEST(EvalFormula, EachLetterReadsItsOwnField) {
    const struct {
        const char* letter;
        double TFormulaVariables::*field;
    } letters[] = {
        {"k", &TFormulaVariables::K}, {"n", &TFormulaVariables::N}, {"r", &TFormulaVariables::R},
        {"s", &TFormulaVariables::S}, {"t", &TFormulaVariables::T}, {"x", &TFormulaVariables::X},
        {"y", &TFormulaVariables::Y}, {"z", &TFormulaVariables::Z},
    };
    for (const auto& letter : letters) {
        const TFormulaProgram program = Compile(letter.letter);
        for (const auto& set : letters) {
            TFormulaVariables variables;
            variables.*set.field = 7.0;
            std::string message;
            EXPECT_EQ(EvalFormula(program, variables, message), letter.field == set.field ? 7 : 0)
                << letter.letter << " with " << set.letter << " set";
        }
    }
}

// The full program is 256 numbers: the evaluation has to stop at the end of the array with the
// last value, 255, on top. The stray '(' gives 0 although a 1 comes before it. The shortened
// program reads 1 % + and returns the 1.
TEST(EvalFormula, HandBuiltPrograms) {
    TFormulaProgram full; // no end marker: the last item ends the program
    for (std::size_t i = 0; i < full.size(); ++i)
        full[i] = TFormulaItem{'$', static_cast<double>(i)};
    TFormulaProgram stray = Compile("1+2");
    stray[1].Tag = '('; // never part of a compiled program
    TFormulaProgram shortened = Compile("1+2");
    shortened[1].Tag = '%'; // what follows the end marker is not looked at

    std::string message;
    EXPECT_EQ(EvalFormula(full, {}, message), 255.0);
    EXPECT_EQ(message, BadExpressionEval);
    EXPECT_EQ(EvalFormula(stray, {}, message), 0.0);
    EXPECT_EQ(message, BadExpressionEval);
    EXPECT_EQ(EvalFormula(shortened, {}, message), 1.0);
    EXPECT_EQ(message, "");
}

TEST(EvalFormula, MakesNoAllocation) {
    const TFormulaProgram program = Compile("sin(r)*(4+2*cos(s))+fa(3)^2.5-ln(exp(s))");
    std::string message = DivisionByZero;
    TFormulaVariables variables;
    // Read after compiling and building the message, which may both allocate. The loop holds no
    // test macro, whose own allocations could be counted.
    const int before = g_allocations;
    double sum = 0.0;
    for (int i = 0; i < 100; ++i) {
        variables.R = i * 0.1;
        variables.S = i * 0.2;
        sum += EvalFormula(program, variables, message);
    }
    EXPECT_EQ(g_allocations, before);
    EXPECT_EQ(message, "");
    EXPECT_TRUE(std::isfinite(sum));
}

} // namespace
