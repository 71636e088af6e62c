// The formula engine's message texts, shown to the user as they stand.
// The compiler's two are written without accents, the evaluator's with them.
#pragma once

namespace FormulaMessage {
inline constexpr const char* BadExpression = "Chybny vyraz";
inline constexpr const char* BadNumber = "Chybne cislo";

inline constexpr const char* BadExpressionEval = "Chybný výraz";
inline constexpr const char* DivisionByZero = "Dělení nulou";
inline constexpr const char* BadPowerBase = "Nepřípustný základ reálné mocniny";
inline constexpr const char* BadLogArgument = "Nepřípustný argument logaritmu";
inline constexpr const char* UndefinedTangent = "Nedefinovaný tangens";
inline constexpr const char* NegativeSqrtArgument = "Záporný argument odmocniny";
inline constexpr const char* BadArcSinArgument = "Nepřípustný argument arcsin";
inline constexpr const char* BadArcCosArgument = "Nepřípustný argument arccos";
inline constexpr const char* BadFactorialArgument = "Nepřípustný argument faktoriálu";
} // namespace FormulaMessage
