/*
 * Turns the place where a formula fails to compile into advice on what to type instead.
 * FormulaHintFor asks FindFormulaFault for the position, then tries the rows of kFormulaHints in
 * order against the text there, and the first row that fits supplies the hint. Where two rows
 * could both fit, their order in the table therefore decides.
 */
#include "formula/FormulaHints.h"

#include "core/NumberText.h"
#include "formula/FormulaFault.h"

#include <cstddef>

namespace {

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsOperator(char c) {
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '^';
}

// ASCII only, whatever the locale; other bytes come back unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// The letters around index i, or nothing when i is no letter.
std::string_view WordAround(std::string_view f, std::size_t i) {
    // Reads f[i] unchecked, so the caller must pass an index inside the text.
    if (!IsLetter(f[i])) return {};
    std::size_t start = i;
    while (start > 0 && IsLetter(f[start - 1]))
        --start;
    std::size_t end = i;
    while (end < f.size() && IsLetter(f[end]))
        ++end;
    return f.substr(start, end - start);
}

// The number with an exponent whose "e" is at index i, written as the
// language takes it: "1e-3" as "1*10^(-3)", "2.5E6" as "2.5*10^6". Empty
// when the text there is none.
std::string ExponentRewritten(std::string_view f, std::size_t i, std::string_view& number) {
    if (i == 0 || Lower(f[i]) != 'e') return {};
    std::size_t start = i;
    while (start > 0 && (IsDigit(f[start - 1]) || f[start - 1] == '.'))
        --start;
    if (start == i) return {};
    std::size_t end = i + 1;
    const bool negative = end < f.size() && f[end] == '-';
    // A plus sign is skipped and does not reappear: "1e+5" becomes "1*10^5".
    if (end < f.size() && (f[end] == '-' || f[end] == '+')) ++end;
    const std::size_t digits = end;
    while (end < f.size() && IsDigit(f[end]))
        ++end;
    // An "e" without digits after it, as in "2e" or "2e-", is no exponent.
    if (end == digits) return {};
    // Set only on success, and a view into f, so it is valid no longer than the formula's text.
    number = f.substr(start, end - start);
    std::string text(f.substr(start, i - start));
    text += "*10^";
    const std::string_view exponent = f.substr(digits, end - digits);
    // The parentheses let the minus open a bracket, where it counts as negation; right after "^"
    // it would be a second operator.
    if (negative) return (((text += "(-") += exponent) += ")");
    return text += exponent;
}

std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    quoted += text;
    return quoted += "'";
}

std::string Hint(std::string_view written, std::string_view instead) {
    return (Quoted(written) += ": ") += instead;
}

} // namespace

std::string FormulaHintFor(std::string_view formula) {
    const FormulaFault fault = FindFormulaFault(formula);
    // Position 0 means the place is unknown. Past this test, i is a valid index for every row
    // below.
    if (fault.message.empty() || fault.position <= 0 ||
        static_cast<std::size_t>(fault.position) > formula.size())
        return {};
    const auto i = static_cast<std::size_t>(fault.position - 1);
    const std::string_view word = WordAround(formula, i);
    for (const FormulaHint& row : kFormulaHints) {
        switch (row.match) {
        case HintMatch::Word:
            if (!word.empty() && SameLetters(word, row.written)) return Hint(word, row.instead);
            break;
        case HintMatch::Exponent: {
            std::string_view number;
            const std::string rewritten = ExponentRewritten(formula, i, number);
            if (!rewritten.empty())
                return Hint(number, ("write " + rewritten + "; ").append(row.instead));
            break;
        }
        case HintMatch::Characters:
            if (formula.substr(i, row.written.size()) == row.written)
                return Hint(row.written, row.instead);
            break;
        case HintMatch::Operators:
            // The fault lies on the second operator. For "2*-3" with i = 2, a row "?-" fits any
            // operator before the minus, and the hint quotes the typed "*-".
            if (i > 0 && IsOperator(formula[i - 1]) && formula[i] == row.written[1] &&
                (row.written[0] == '?' || row.written[0] == formula[i - 1]))
                return Hint(formula.substr(i - 1, 2), row.instead);
            break;
        }
    }
    return {};
}
