// What to write instead of a word or sign the formula language does not
// know, for the window's mark, the error box and --explain: "log" is
// written ln, "**" is written ^, "1e-3" is written 1*10^(-3). One row per
// word or sign; the Czech messages stay as they are, the hint is English.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class HintMatch : std::uint8_t {
    Word,       // the letters around the place at fault, in either case
    Exponent,   // a number with an exponent, "1e-3", at fault on its "e"
    Characters, // the text stands at the place at fault
    Operators,  // two operators in a row, the second at fault; '?' is any operator
};

struct FormulaHint {
    std::string_view written; // what the user wrote
    HintMatch match;
    std::string_view instead; // what to write instead, and why
};

inline constexpr FormulaHint kFormulaHints[] = {
    {"e", HintMatch::Exponent, "numbers in a formula take no exponent"},
    {"log", HintMatch::Word, "write ln(...) for the natural logarithm, ln(...)/ln(10) to base 10"},
    {"lg", HintMatch::Word, "write ln(...)/ln(10) for the logarithm to base 10"},
    {"atan", HintMatch::Word, "write arctan(...)"},
    {"arctg", HintMatch::Word, "write arctan(...)"},
    {"asin", HintMatch::Word, "write arcsin(...)"},
    {"acos", HintMatch::Word, "write arccos(...)"},
    {"tg", HintMatch::Word, "write tan(...)"},
    {"cot", HintMatch::Word, "write 1/tan(...)"},
    {"cotg", HintMatch::Word, "write 1/tan(...)"},
    {"sec", HintMatch::Word, "write 1/cos(...)"},
    {"csc", HintMatch::Word, "write 1/sin(...)"},
    {"sinh", HintMatch::Word, "write (exp(x)-exp(-x))/2 for sinh(x)"},
    {"cosh", HintMatch::Word, "write (exp(x)+exp(-x))/2 for cosh(x)"},
    {"tanh", HintMatch::Word, "write (exp(x)-exp(-x))/(exp(x)+exp(-x)) for tanh(x)"},
    {"pow", HintMatch::Word, "write x^y for x to the power y"},
    {"root", HintMatch::Word, "write sqrt(...) for the square root"},
    {"cbrt", HintMatch::Word, "write x^(1/3) for the cube root of x > 0"},
    {"fabs", HintMatch::Word, "write abs(...)"},
    {"fact", HintMatch::Word, "write fa(n) for the factorial of n"},
    {"e", HintMatch::Word, "write exp(1) for the number e, exp(x) for e to the power x"},
    {"u", HintMatch::Word, "the parameters are r and s: write r for u"},
    {"v", HintMatch::Word, "the parameters are r and s: write s for v"},
    {"phi", HintMatch::Word, "the parameters are r and s: write r or s for an angle"},
    {"theta", HintMatch::Word, "the parameters are r and s: write r or s for an angle"},
    {" ", HintMatch::Characters, "write the formula without blanks"},
    {"[", HintMatch::Characters, "write ( and ) for every bracket"},
    {"]", HintMatch::Characters, "write ( and ) for every bracket"},
    {"{", HintMatch::Characters, "write ( and ) for every bracket"},
    {"}", HintMatch::Characters, "write ( and ) for every bracket"},
    {"\xC3\x97", HintMatch::Characters, "write * for a product"},  // U+00D7 multiplication sign
    {"\xC3\xB7", HintMatch::Characters, "write / for a quotient"}, // U+00F7 division sign
    {"**", HintMatch::Operators, "write ^ for a power, as in r^2"},
    {"?-", HintMatch::Operators, "put the negative value in parentheses, as in 2*(-3) or r^(-2)"},
    {"?+", HintMatch::Operators, "leave the + out, as in 2*3"},
};

// The hint for a formula that does not compile, at the place where the
// engine rejects it: what the user wrote, quoted, and what to write instead
// ("'log': write ln(...) for the natural logarithm, ..."). Empty for a
// formula that compiles, and for one rejected for a reason no row names.
std::string FormulaHintFor(std::string_view formula);
