/*
 * Finds the short English explanation of a message by comparing its text with a constant table,
 * row by row until the first match.
 */
#include "formula/MessageGloss.h"

#include "formula/FormulaMessages.h"

namespace {

// Both views point at string literals, so a gloss handed out stays valid for the whole run.
struct Gloss {
    std::string_view message;
    std::string_view gloss;
};

// Rows match on exact bytes, accents included, so the compiler's "Chybny vyraz" and the
// evaluator's "Chybný výraz" get different glosses. A row whose text is spelled out here, not
// taken from FormulaMessage, must stay identical to the message as raised, or the lookup misses
// it.
constexpr Gloss kGlosses[] = {
    // The compiler's.
    {FormulaMessage::BadExpression, "malformed formula"},
    {FormulaMessage::BadNumber, "number with more than one point"},
    // The evaluator's.
    {FormulaMessage::BadExpressionEval, "operators and values do not match, as in 2x"},
    {FormulaMessage::DivisionByZero, "division by a value below 1e-15"},
    {FormulaMessage::BadPowerBase, "non-integer power of a base ≤ 0"},
    {FormulaMessage::BadLogArgument, "logarithm of a value ≤ 0"},
    {FormulaMessage::UndefinedTangent, "tangent where the cosine is 0"},
    {FormulaMessage::NegativeSqrtArgument, "square root of a negative value"},
    {FormulaMessage::BadArcSinArgument, "arc sine of a value outside [-1, 1]"},
    {FormulaMessage::BadArcCosArgument, "arc cosine of a value outside [-1, 1]"},
    {FormulaMessage::BadFactorialArgument, "factorial of a negative or non-integer value"},
    // The drawing pass's, for inputs whose loops would never end.
    {"Krok parametru r je nulový nebo příliš malý", "step of r is zero or too small"},
    {"Krok parametru s je nulový nebo příliš malý", "step of s is zero or too small"},
    {"Dolní mez parametru r je větší než horní", "lower limit of r above the upper one"},
    {"Hloubka plochy je vůči kroku parametru r příliš velká", "surface too deep for the step of r"},
    // The arithmetic faults.
    {"Floating point division by zero", "division by exactly zero"},
    {"Floating point overflow", "result beyond the range of a double (about 1.8e308)"},
    {"Invalid floating point operation",
     "undefined result, such as 0/0 or an exponent beyond 32 bits"},
};

} // namespace

std::string_view MessageGloss(std::string_view message) {
    for (const Gloss& g : kGlosses)
        if (g.message == message) return g.gloss;
    // An empty message ends here too, since no row has an empty text.
    return {};
}
