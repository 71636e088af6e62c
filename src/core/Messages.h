// Every message the engine shows the user, and beside each its short English
// gloss, which the window's marks and the renderer's explanations add to it.
//
// A row is the message's group, its name, its text exactly as shown, and its
// gloss. A message is defined by its row and nowhere else, so none can be
// without a gloss: a row that lacks one does not compile, and an empty or a
// repeated gloss fails the static_assert below.
#pragma once

#include <string_view>

// clang-format off
#define LINPERSP_MESSAGES(ROW)                                                                     \
    /* The formula compiler's, written without accents. */                                       \
    ROW(FormulaMessage, BadExpression, "Chybny vyraz", "malformed formula")                        \
    ROW(FormulaMessage, BadNumber, "Chybne cislo", "number with more than one point")              \
    /* The evaluator's, with accents. */                                                           \
    ROW(FormulaMessage, BadExpressionEval, "Chybný výraz",                                         \
        "operators and values do not match, as in 2x")                                             \
    ROW(FormulaMessage, DivisionByZero, "Dělení nulou", "division by a value below 1e-15")         \
    ROW(FormulaMessage, BadPowerBase, "Nepřípustný základ reálné mocniny",                         \
        "non-integer power of a base ≤ 0")                                                         \
    ROW(FormulaMessage, BadLogArgument, "Nepřípustný argument logaritmu",                          \
        "logarithm of a value ≤ 0")                                                                \
    ROW(FormulaMessage, UndefinedTangent, "Nedefinovaný tangens", "tangent where the cosine is 0") \
    ROW(FormulaMessage, NegativeSqrtArgument, "Záporný argument odmocniny",                        \
        "square root of a negative value")                                                         \
    ROW(FormulaMessage, BadArcSinArgument, "Nepřípustný argument arcsin",                          \
        "arc sine of a value outside [-1, 1]")                                                     \
    ROW(FormulaMessage, BadArcCosArgument, "Nepřípustný argument arccos",                          \
        "arc cosine of a value outside [-1, 1]")                                                   \
    ROW(FormulaMessage, BadFactorialArgument, "Nepřípustný argument faktoriálu",                   \
        "factorial of a negative or non-integer value")                                            \
    /* The drawing pass's, for inputs whose loops would never end. */                              \
    ROW(PassMessage, RStepTooSmall, "Krok parametru r je nulový nebo příliš malý",                 \
        "step of r is zero or too small")                                                          \
    ROW(PassMessage, SStepTooSmall, "Krok parametru s je nulový nebo příliš malý",                 \
        "step of s is zero or too small")                                                          \
    ROW(PassMessage, RLimitsReversed, "Dolní mez parametru r je větší než horní",                  \
        "lower limit of r above the upper one")                                                    \
    ROW(PassMessage, DepthStepTooSmall, "Hloubka plochy je vůči kroku parametru r příliš velká",   \
        "surface too deep for the step of r")                                                      \
    /* The arithmetic faults (core/FloatFault.h). */                                               \
    ROW(FloatFaultMessage, DivisionByZero, "Floating point division by zero",                      \
        "division by exactly zero")                                                                \
    ROW(FloatFaultMessage, Overflow, "Floating point overflow",                                    \
        "result beyond the range of a double (about 1.8e308)")                                     \
    ROW(FloatFaultMessage, InvalidOperation, "Invalid floating point operation",                   \
        "undefined result, such as 0/0 or an exponent beyond 32 bits")
// clang-format on

// Each message as a named constant: FormulaMessage::BadLogArgument, ...
#define LINPERSP_MESSAGE_CONSTANT(group, name, text, gloss)                                        \
    namespace group {                                                                              \
    inline constexpr const char* name = text;                                                      \
    }
LINPERSP_MESSAGES(LINPERSP_MESSAGE_CONSTANT)
#undef LINPERSP_MESSAGE_CONSTANT

struct GlossedMessage {
    std::string_view text;
    std::string_view gloss;
};

inline constexpr GlossedMessage kGlossedMessages[] = {
#define LINPERSP_MESSAGE_ROW(group, name, text, gloss) {text, gloss},
    LINPERSP_MESSAGES(LINPERSP_MESSAGE_ROW)
#undef LINPERSP_MESSAGE_ROW
};

// Every gloss says something, and something of its own.
consteval bool GlossesAreSound() {
    for (const GlossedMessage& m : kGlossedMessages) {
        if (m.gloss.empty()) return false;
        for (const GlossedMessage& other : kGlossedMessages)
            if (&other != &m && (other.gloss == m.gloss || other.text == m.text)) return false;
    }
    return true;
}
static_assert(GlossesAreSound(), "every message needs a gloss, and a gloss of its own");

// The gloss of a message, such as "logarithm of a value ≤ 0" for
// "Nepřípustný argument logaritmu"; empty for a text that is no known message.
std::string_view MessageGloss(std::string_view message);
