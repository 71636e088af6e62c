// The stages of compiling a formula, one by one, for CompileFormula and
// FindFormulaFault inside the formula engine. Each stage says where and why
// it stops, so that the fault finder takes the compiler's own decisions.
#pragma once

#include "formula/FormulaProgram.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace formula_detail {

// Why the checker rejects a formula.
enum class CheckFault : std::uint8_t {
    None,
    ForeignCharacter,      // a character outside the allowed set
    OperatorAfterOperator, // the second of two operators in a row
    OperatorBeforeClose,   // an operator followed by ")"
    PointWithoutDigitBefore,
    PointWithoutDigitAfter,
    LoneLetter,             // a letter alone that is no variable
    NoWordBeginsHere,       // B, I, O or Q at the start of a word
    UnknownName,            // a word that is no name
    NameWithoutParenthesis, // a function name not followed by "("
    UnbalancedParentheses,  // more "(" than ")" or the other way round
};

// Where the checker stopped: the 0-based index and length of what it
// rejected (for unbalanced parentheses, the whole formula).
struct CheckResult {
    CheckFault fault = CheckFault::None;
    std::size_t index = 0;
    std::size_t length = 0;
};

// Upper-cases the formula and turns each comma into a point up to the first
// foreign character, then checks characters and syntax.
CheckResult CheckFormula(std::string& formula);

// The token string of a formula that CheckFormula accepted. With sources,
// the 0-based index in the formula of each token byte's origin is appended.
std::string TranslateFormula(std::string_view checked, std::vector<std::size_t>* sources);

// Why the compiler rejects a token string.
enum class CompileFault : std::uint8_t {
    None,
    NoTokens,         // an empty token string
    BadNumber,        // a number with more than one point
    CloseWithoutOpen, // a ")" with no "(" open before it
    ProgramFull,      // more than 255 items
    StackFull,        // more than 255 operators and "(" pending at once
    OpenAtEnd,        // a "(" still open at the end
    ForeignByte,      // a byte no token string holds
};

// Where the compiler stopped: the 1-based position in the token string of
// the item it was reading, one past the end for what it found at the end.
struct CompileStop {
    CompileFault fault = CompileFault::None;
    std::int32_t position = 0;
};

// The postfix compiler proper, on a token string; the message and the
// program as CompileFormula leaves them. A number beyond the range of a
// double raises the overflow fault.
CompileStop CompileTokens(std::string_view tokens, std::string& message, TFormulaProgram& program);

} // namespace formula_detail
