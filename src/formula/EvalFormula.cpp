// The postfix evaluator: one pass over the program with a fixed value stack.
#include "formula/Formula.h"

#include "core/FloatFault.h"
#include "core/MathConstants.h"
#include "formula/FormulaOps.h"
#include "formula/IntPowerLoop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>

namespace {

// The threshold of the domain tests. Every comparison with it is made in long
// double, where it lies slightly below the double nearest to 1e-15, so that
// double passes each test.
constexpr long double kEpsilon = 1e-15L;
constexpr long double kHalfPiLong = 1.570796326794896619231321691639751442L;
constexpr double kHalfPi = kPi / 2; // 0x3FF921FB54442D18

using Op = FormulaOp;

// The operation of every tag.
constexpr const std::array<Op, 256>& kOpOfTag = kFormulaOpOfTag;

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
    if (!(v >= 0.0) || std::nearbyint(v) != v) return Refuse(FormulaMessage::BadFactorialArgument);
    // Every factorial from 171 on overflows, so a larger argument, within
    // 32 bits or beyond, faults as 171 does.
    return Value(Factorial(v < 171.0 ? static_cast<std::int32_t>(v) : 171));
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

// Dispatch: each operation jumps straight to the next one through a table of
// label addresses (a GCC and Clang extension, and all this is built with):
// one jump per item, each operation's jump predicted on its own. That is what
// keeps the default formulas within about a quarter of the same formulas
// written in C++ (see bench/).
//
// An operation is a labelled block. UNARY and BINARY open one with the only
// check an operation makes of the stack: whether it holds the operand or the
// two that the operation takes.
#define OPERATION(op) label_##op:
#define UNARY(op)                                                                                  \
    OPERATION(op)                                                                                  \
    if (depth < 1) [[unlikely]]                                                                    \
        goto malformed;
#define BINARY(op)                                                                                 \
    OPERATION(op)                                                                                  \
    if (depth < 2) [[unlikely]]                                                                    \
        goto malformed;
#define NEXT() goto* targets[(++item)->Tag]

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

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic" // label addresses and computed gotos
#define FORMULA_OPERATION_LABEL(op) &&label_##op,
    static const void* const kTargets[] = {FORMULA_OPERATIONS(FORMULA_OPERATION_LABEL)};
#undef FORMULA_OPERATION_LABEL
    static_assert(std::size(kTargets) == static_cast<std::size_t>(Op::Count));
    // Indexed by the tag itself, to spare a lookup per item.
    static const std::array<const void*, 256> targets = [] {
        std::array<const void*, 256> byTag;
        for (std::size_t tag = 0; tag < byTag.size(); ++tag)
            byTag[tag] = kTargets[static_cast<std::size_t>(kOpOfTag[tag])];
        return byTag;
    }();
    goto* targets[item->Tag];

    // Operands.
    OPERATION(Constant) {
        v = item->Value;
        goto push;
    }
    OPERATION(VarK) {
        v = variables.K;
        goto push;
    }
    OPERATION(VarN) {
        v = variables.N;
        goto push;
    }
    OPERATION(VarR) {
        v = variables.R;
        goto push;
    }
    OPERATION(VarS) {
        v = variables.S;
        goto push;
    }
    OPERATION(VarT) {
        v = variables.T;
        goto push;
    }
    OPERATION(VarX) {
        v = variables.X;
        goto push;
    }
    OPERATION(VarY) {
        v = variables.Y;
        goto push;
    }
    OPERATION(VarZ) {
        v = variables.Z;
        goto push;
    }
push:
    rest[depth++] = top;
    top = v;
    NEXT();

    // Two operands: x is rest[depth - 1], y the top.
    BINARY(Add) {
        top = Finite(rest[--depth] + top);
        NEXT();
    }
    BINARY(Subtract) {
        top = Finite(rest[--depth] - top);
        NEXT();
    }
    BINARY(Multiply) {
        top = Finite(rest[--depth] * top);
        NEXT();
    }
    BINARY(Divide) {
        if (std::fabs(static_cast<long double>(top)) < kEpsilon) [[unlikely]]
            return Stop(message, DivisionByZero);
        top = Finite(rest[--depth] / top);
        NEXT();
    }
    BINARY(Power) {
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
    UNARY(Negate) {
        top = -top;
        NEXT();
    }
    UNARY(Sin) {
        top = std::sin(top);
        NEXT();
    }
    UNARY(Cos) {
        top = std::cos(top);
        NEXT();
    }
    UNARY(Exp) {
        top = Finite(std::exp(top));
        NEXT();
    }
    UNARY(Ln) {
        if (static_cast<long double>(top) <= kEpsilon) [[unlikely]]
            return Stop(message, BadLogArgument);
        top = std::log(top);
        NEXT();
    }
    UNARY(ArcTan) {
        top = std::atan(top);
        NEXT();
    }
    UNARY(Tan) {
        outcome = Tangent(top);
        goto checked;
    }
    UNARY(Sqr) {
        top = Finite(top * top);
        NEXT();
    }
    UNARY(Sqrt) {
        if (top < 0.0) [[unlikely]]
            return Stop(message, NegativeSqrtArgument);
        top = std::sqrt(top);
        NEXT();
    }
    UNARY(Abs) {
        top = std::fabs(top);
        NEXT();
    }
    UNARY(ArcSin) {
        outcome = ArcSin(top);
        goto checked;
    }
    UNARY(ArcCos) {
        outcome = ArcCos(top);
        goto checked;
    }
    UNARY(Factorial) {
        outcome = FactorialOf(top);
        goto checked;
    }
checked:
    if (outcome.message != nullptr) [[unlikely]]
        return Stop(message, outcome.message);
    top = outcome.value;
    NEXT();

    OPERATION(End) {
        // Exactly one value is the result. With more, the top one comes back
        // with the message; with none, 0.
        if (depth == 1) [[likely]]
            return top;
        if (depth > 1) return Stop(message, BadExpressionEval, top);
        goto malformed;
    }
    OPERATION(BadTag) // a tag that no compiled program holds
malformed:
    return Stop(message, BadExpressionEval);
#pragma GCC diagnostic pop
}

#undef OPERATION
#undef UNARY
#undef BINARY
#undef NEXT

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
