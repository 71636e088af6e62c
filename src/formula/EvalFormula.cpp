// The postfix evaluator: one pass over the program with a fixed value stack.
#include "formula/Formula.h"

#include "core/FloatFault.h"
#include "formula/IntPowerLoop.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

// The threshold of the domain tests. Every comparison with it is made in long
// double, where it lies slightly below the double nearest to 1e-15, so that
// double passes each test.
constexpr long double kEpsilon = 1e-15L;
constexpr long double kHalfPiLong = 1.570796326794896619231321691639751442L;
constexpr double kPi = 3.141592653589793;      // 0x400921FB54442D18
constexpr double kHalfPi = 1.5707963267948966; // 0x3FF921FB54442D18

// What the loop does for each tag, numbered densely for the dispatch tables;
// negation and the functions in the order of their codes.
enum Op : std::uint8_t {
    kBadTag,
    kEnd,
    kConstant,
    kVarK,
    kVarN,
    kVarR,
    kVarS,
    kVarT,
    kVarX,
    kVarY,
    kVarZ,
    kAdd,
    kSubtract,
    kMultiply,
    kDivide,
    kPower,
    kNegate,
    kSin,
    kCos,
    kExp,
    kLn,
    kArcTan,
    kTan,
    kSqr,
    kSqrt,
    kAbs,
    kArcSin,
    kArcCos,
    kFactorial,
    kOpCount
};

constexpr std::array<std::uint8_t, 256> kOpOfTag = [] {
    std::array<std::uint8_t, 256> op{}; // kBadTag everywhere else
    op['%'] = kEnd;
    op['$'] = kConstant;
    op['K'] = kVarK;
    op['N'] = kVarN;
    op['R'] = kVarR;
    op['S'] = kVarS;
    op['T'] = kVarT;
    op['X'] = kVarX;
    op['Y'] = kVarY;
    op['Z'] = kVarZ;
    op['+'] = kAdd;
    op['-'] = kSubtract;
    op['*'] = kMultiply;
    op['/'] = kDivide;
    op['^'] = kPower;
    static_assert(kFactorial - kNegate == FormulaCode::Factorial - FormulaCode::Negate);
    for (int tag = FormulaCode::Negate; tag <= FormulaCode::Factorial; ++tag)
        op[tag] = static_cast<std::uint8_t>(kNegate + (tag - FormulaCode::Negate));
    return op;
}();

// The result of an operation with a domain test: a value, or the message that
// ends the evaluation. Returned in registers, so the loop's top value never
// needs an address.
struct Outcome {
    double value;
    const char* message;
};

constexpr Outcome Value(double v) {
    return {v, nullptr};
}
constexpr Outcome Refuse(const char* message) {
    return {0.0, message};
}

// The rarer operations stay out of the loop; several work in long double,
// whose x87 code would only crowd it.

// x ^ y for an exponent that is no 32-bit integer, and the rounding fault for
// one out of the 32-bit range: e^(y ln x) in long double.
[[gnu::noinline]] Outcome Power(double x, double y) {
    const std::int32_t k = RoundToInt32(y);
    if (static_cast<double>(k) == y) return Value(formula_detail::IntPower(k, x));
    if (static_cast<long double>(x) <= kEpsilon) return Refuse(FormulaMessage::BadPowerBase);
    const long double p =
        std::exp(static_cast<long double>(y) * std::log(static_cast<long double>(x)));
    return Value(CheckFinite(static_cast<double>(p)));
}

[[gnu::noinline]] Outcome Tangent(double v) {
    const long double w = v;
    const long double c = std::cos(w);
    if (std::fabs(c) <= kEpsilon) return Refuse(FormulaMessage::UndefinedTangent);
    return Value(static_cast<double>(std::sin(w) / c));
}

// arctan(v / sqrt(1 - v v)) for |v| < 1, in long double.
long double ArcSinInside(double v) {
    const long double w = v;
    return std::atan(w / std::sqrt(1.0L - w * w));
}

[[gnu::noinline]] Outcome ArcSin(double v) {
    if (std::fabs(v) < 1.0) return Value(static_cast<double>(ArcSinInside(v)));
    if (v == 1.0 || v == -1.0) return Value(v < 0.0 ? -kHalfPi : kHalfPi);
    return Refuse(FormulaMessage::BadArcSinArgument);
}

[[gnu::noinline]] Outcome ArcCos(double v) {
    if (std::fabs(v) < 1.0) return Value(static_cast<double>(kHalfPiLong - ArcSinInside(v)));
    if (v == 1.0 || v == -1.0) return Value(v < 0.0 ? kPi : 0.0);
    return Refuse(FormulaMessage::BadArcCosArgument);
}

[[gnu::noinline]] Outcome FactorialOf(double v) {
    if (v < 0.0) return Refuse(FormulaMessage::BadFactorialArgument);
    const std::int32_t k = RoundToInt32(v);
    if (static_cast<double>(k) != v) return Refuse(FormulaMessage::BadFactorialArgument);
    return Value(static_cast<double>(Factorial(k)));
}

// The result of + - * / and the other operations that can overflow: the
// fault unless it is finite. One comparison, which NaN fails as well.
inline double Finite(double v) {
    if (!(std::fabs(v) <= std::numeric_limits<double>::max())) [[unlikely]]
        CheckFinite(v); // raises the fault that fits
    return v;
}

// Sets the message and gives the number that goes with it.
[[gnu::cold, gnu::noinline]] double Stop(std::string& message, const char* text,
                                         double value = 0.0) {
    message = text;
    return value;
}

// Dispatch. With GCC and Clang each operation jumps straight to the next one
// through a table of label addresses: one jump per item instead of two, and
// each operation's jump predicted on its own. That is what keeps the default
// formulas within about a quarter of the same formulas written in C++ (see
// bench/). Other compilers, or a build with FORMULA_SWITCH_DISPATCH defined,
// get the same operations as the cases of a switch.
#if defined(__GNUC__) && !defined(FORMULA_SWITCH_DISPATCH)
#define FORMULA_THREADED 1
#define OPERATION(op) label_##op:
#define NEXT() goto* targets[(++item)->Tag]
#else
#define FORMULA_THREADED 0
#define OPERATION(op) case op:
#define NEXT()                                                                                     \
    {                                                                                              \
        ++item;                                                                                    \
        goto dispatch;                                                                             \
    }
#endif

// Runs a program from its first item up to its end marker, which must come
// before the end of the array.
//
// The top value lives in a register, those below it in rest[1 .. depth - 1].
// A push stores the old top at rest[depth] unconditionally, so rest[0] takes
// the meaningless top of the empty stack. A program has at most 256 items, so
// at most 256 values. An operation that finds too few values ends the
// evaluation instead of reading below the stack.
[[gnu::noinline]] double Run(const TFormulaItem* item, const TFormulaVariables& variables,
                             std::string& message) {
    using namespace FormulaMessage;
    double rest[kFormulaProgramSize];
    double top = 0.0;
    std::ptrdiff_t depth = 0;
    double v = 0.0;
    Outcome outcome{};

#if FORMULA_THREADED
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic" // label addresses and computed gotos
    static const void* const kTargets[kOpCount] = {
        &&label_kBadTag, &&label_kEnd,    &&label_kConstant, &&label_kVarK,      &&label_kVarN,
        &&label_kVarR,   &&label_kVarS,   &&label_kVarT,     &&label_kVarX,      &&label_kVarY,
        &&label_kVarZ,   &&label_kAdd,    &&label_kSubtract, &&label_kMultiply,  &&label_kDivide,
        &&label_kPower,  &&label_kNegate, &&label_kSin,      &&label_kCos,       &&label_kExp,
        &&label_kLn,     &&label_kArcTan, &&label_kTan,      &&label_kSqr,       &&label_kSqrt,
        &&label_kAbs,    &&label_kArcSin, &&label_kArcCos,   &&label_kFactorial,
    };
    // Indexed by the tag itself, to spare a lookup per item.
    static const std::array<const void*, 256> targets = [] {
        std::array<const void*, 256> byTag;
        for (std::size_t tag = 0; tag < byTag.size(); ++tag)
            byTag[tag] = kTargets[kOpOfTag[tag]];
        return byTag;
    }();
    goto* targets[item->Tag];
#else
dispatch:
    switch (kOpOfTag[item->Tag]) {
#endif

    // Operands.
    OPERATION(kConstant) {
        v = item->Value;
        goto push;
    }
    OPERATION(kVarK) {
        v = variables.K;
        goto push;
    }
    OPERATION(kVarN) {
        v = variables.N;
        goto push;
    }
    OPERATION(kVarR) {
        v = variables.R;
        goto push;
    }
    OPERATION(kVarS) {
        v = variables.S;
        goto push;
    }
    OPERATION(kVarT) {
        v = variables.T;
        goto push;
    }
    OPERATION(kVarX) {
        v = variables.X;
        goto push;
    }
    OPERATION(kVarY) {
        v = variables.Y;
        goto push;
    }
    OPERATION(kVarZ) {
        v = variables.Z;
        goto push;
    }
push:
    rest[depth++] = top;
    top = v;
    NEXT();

    // Two operands: x is rest[depth - 1], y the top.
    OPERATION(kAdd) {
        if (depth < 2) [[unlikely]]
            goto malformed;
        top = Finite(rest[--depth] + top);
        NEXT();
    }
    OPERATION(kSubtract) {
        if (depth < 2) [[unlikely]]
            goto malformed;
        top = Finite(rest[--depth] - top);
        NEXT();
    }
    OPERATION(kMultiply) {
        if (depth < 2) [[unlikely]]
            goto malformed;
        top = Finite(rest[--depth] * top);
        NEXT();
    }
    OPERATION(kDivide) {
        if (depth < 2) [[unlikely]]
            goto malformed;
        if (std::fabs(static_cast<long double>(top)) < kEpsilon) [[unlikely]]
            return Stop(message, DivisionByZero);
        top = Finite(rest[--depth] / top);
        NEXT();
    }
    OPERATION(kPower) {
        if (depth < 2) [[unlikely]]
            goto malformed;
        v = rest[--depth];
        // An exponent that is a 32-bit integer is its own nearest integer.
        if (top >= -2147483648.0 && top <= 2147483647.0) {
            const auto k = static_cast<std::int32_t>(top);
            if (static_cast<double>(k) == top) {
                top = formula_detail::IntPower(k, v);
                NEXT();
            }
        }
        outcome = Power(v, top);
        goto checked;
    }

    // One operand: the top.
    OPERATION(kNegate) {
        if (depth < 1) [[unlikely]]
            goto malformed;
        top = -top;
        NEXT();
    }
    OPERATION(kSin) {
        if (depth < 1) [[unlikely]]
            goto malformed;
        top = std::sin(top);
        NEXT();
    }
    OPERATION(kCos) {
        if (depth < 1) [[unlikely]]
            goto malformed;
        top = std::cos(top);
        NEXT();
    }
    OPERATION(kExp) {
        if (depth < 1) [[unlikely]]
            goto malformed;
        top = Finite(std::exp(top));
        NEXT();
    }
    OPERATION(kLn) {
        if (depth < 1) [[unlikely]]
            goto malformed;
        if (static_cast<long double>(top) <= kEpsilon) [[unlikely]]
            return Stop(message, BadLogArgument);
        top = std::log(top);
        NEXT();
    }
    OPERATION(kArcTan) {
        if (depth < 1) [[unlikely]]
            goto malformed;
        top = std::atan(top);
        NEXT();
    }
    OPERATION(kTan) {
        if (depth < 1) [[unlikely]]
            goto malformed;
        outcome = Tangent(top);
        goto checked;
    }
    OPERATION(kSqr) {
        if (depth < 1) [[unlikely]]
            goto malformed;
        top = Finite(top * top);
        NEXT();
    }
    OPERATION(kSqrt) {
        if (depth < 1) [[unlikely]]
            goto malformed;
        if (top < 0.0) [[unlikely]]
            return Stop(message, NegativeSqrtArgument);
        top = std::sqrt(top);
        NEXT();
    }
    OPERATION(kAbs) {
        if (depth < 1) [[unlikely]]
            goto malformed;
        top = std::fabs(top);
        NEXT();
    }
    OPERATION(kArcSin) {
        if (depth < 1) [[unlikely]]
            goto malformed;
        outcome = ArcSin(top);
        goto checked;
    }
    OPERATION(kArcCos) {
        if (depth < 1) [[unlikely]]
            goto malformed;
        outcome = ArcCos(top);
        goto checked;
    }
    OPERATION(kFactorial) {
        if (depth < 1) [[unlikely]]
            goto malformed;
        outcome = FactorialOf(top);
        goto checked;
    }
checked:
    if (outcome.message != nullptr) [[unlikely]]
        return Stop(message, outcome.message);
    top = outcome.value;
    NEXT();

    OPERATION(kEnd) {
        // Exactly one value is the result. With more, the top one comes back
        // with the message; with none, 0.
        if (depth == 1) [[likely]]
            return top;
        if (depth > 1) return Stop(message, BadExpressionEval, top);
        goto malformed;
    }
    OPERATION(kBadTag) // a tag that no compiled program holds
malformed:
    return Stop(message, BadExpressionEval);

#if FORMULA_THREADED
#pragma GCC diagnostic pop
#else
    default: goto malformed;
    }
#endif
}

#undef OPERATION
#undef NEXT
#undef FORMULA_THREADED

// A program whose last item is no end marker, as only a hand-built one can
// be: a copy with one appended ends it after its last item.
[[gnu::cold, gnu::noinline]] double RunUnended(const TFormulaProgram& program,
                                               const TFormulaVariables& variables,
                                               std::string& message) {
    std::array<TFormulaItem, kFormulaProgramSize + 1> ended;
    std::copy(program.begin(), program.end(), ended.begin());
    ended.back() = TFormulaItem{'%', 0.0};
    return Run(ended.data(), variables, message);
}

// Evaluation with a message on entry: a compiler message stays and nothing
// is evaluated; any other is cleared.
[[gnu::noinline]] double EvalAfterMessage(const TFormulaProgram& program,
                                          const TFormulaVariables& variables,
                                          std::string& message) {
    using namespace FormulaMessage;
    if (message == BadExpression || message == BadNumber) return 0.0;
    message.clear();
    return EvalFormula(program, variables, message);
}

} // namespace

// Every path ends in a call of the loop or of a helper, so this needs no frame of its own.
double EvalFormula(const TFormulaProgram& program, const TFormulaVariables& variables,
                   std::string& message) {
    if (!message.empty()) [[unlikely]]
        return EvalAfterMessage(program, variables, message);
    if (program.back().Tag != '%') [[unlikely]]
        return RunUnended(program, variables, message);
    return Run(program.data(), variables, message);
}
