// The checker and translator that turn a typed formula into its token string.
#include "formula/Formula.h"

#include "core/NumberText.h"
#include "formula/FormulaStages.h"

#include <array>
#include <cstddef>

namespace {

using LetterSet = std::array<bool, 256>;

constexpr void AddLetters(LetterSet& set, std::string_view letters) {
    for (const char c : letters)
        set[static_cast<unsigned char>(c)] = true;
}

// The letters a formula may contain at all: those of the variables, of "PI"
// and of the function names.
constexpr LetterSet kFormulaLetters = [] {
    LetterSet set{};
    AddLetters(set, kVariableLetters);
    AddLetters(set, kPiName);
    for (const FormulaFunction& f : kFormulaFunctions)
        AddLetters(set, f.name);
    return set;
}();

// The letters that may begin a word; the others (B, I, O and Q) only continue one.
constexpr LetterSet kWordStarts = [] {
    LetterSet set{};
    AddLetters(set, kVariableLetters);
    AddLetters(set, kPiName.substr(0, 1));
    for (const FormulaFunction& f : kFormulaFunctions)
        AddLetters(set, f.name.substr(0, 1));
    return set;
}();

constexpr bool IsFormulaLetter(char c) {
    return kFormulaLetters[static_cast<unsigned char>(c)];
}

constexpr bool BeginsWord(char c) {
    return kWordStarts[static_cast<unsigned char>(c)];
}

bool IsOperator(char c) {
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '^';
}

bool IsAllowed(char c) {
    return IsDigit(c) || IsFormulaLetter(c) || IsOperator(c) || c == '(' || c == ')' || c == '.';
}

// The byte at a 0-based index, or '\0' ("no character") outside the formula.
// The character check has already rejected every real '\0'.
constexpr char At(std::string_view f, std::size_t i) {
    return i < f.size() ? f[i] : '\0';
}

// Whether the letters of a key stand in the formula from index i on.
constexpr bool KeyFits(std::string_view key, std::string_view f, std::size_t i) {
    for (std::size_t k = 0; k < key.size(); ++k)
        if (key[k] != '.' && At(f, i + k) != key[k]) return false;
    return true;
}

// The function named by the word of two or more letters at index i, which
// the syntax check has found to be a function name: the one whose key fits
// with the most letters.
constexpr const FormulaFunction& Recognise(std::string_view f, std::size_t i) {
    const FormulaFunction* best = &kFormulaFunctions.front();
    std::size_t bestLength = 0;
    for (const FormulaFunction& candidate : kFormulaFunctions) {
        if (KeyFits(candidate.key, f, i) && candidate.key.size() > bestLength) {
            best = &candidate;
            bestLength = candidate.key.size();
        }
    }
    return *best;
}

// Every name is recognised as itself by letters of its own.
constexpr bool KeysTellNamesApart() {
    for (const FormulaFunction& f : kFormulaFunctions) {
        if (f.key.empty() || f.key.size() > f.name.size() || !KeyFits(f.key, f.name, 0))
            return false;
        if (&Recognise(f.name, 0) != &f) return false;
    }
    return true;
}
static_assert(KeysTellNamesApart(), "each function name needs a key of its own letters");

using formula_detail::CheckFault;
using formula_detail::CheckResult;

CheckResult Stop(CheckFault fault, std::size_t index, std::size_t length = 1) {
    return {fault, index, length};
}

// Operators, digits, points, words and parentheses in their places; the two
// parenthesis counts must agree at the end, their order is left to the compiler.
CheckResult CheckSyntax(std::string_view f) {
    std::size_t open = 0;
    std::size_t close = 0;
    std::size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        if (c == '(') {
            ++open;
            ++i;
        } else if (c == ')') {
            ++close;
            ++i;
        } else if (IsOperator(c)) {
            const char next = At(f, i + 1);
            if (next == ')') return Stop(CheckFault::OperatorBeforeClose, i);
            if (IsOperator(next)) return Stop(CheckFault::OperatorAfterOperator, i + 1);
            ++i;
        } else if (c == '.') {
            if (i == 0) return Stop(CheckFault::PointWithoutDigitBefore, i);
            const char before = f[i - 1];
            const char after = At(f, i + 1);
            if (!(IsDigit(before) || before == '.'))
                return Stop(CheckFault::PointWithoutDigitBefore, i);
            if (!(IsDigit(after) || after == '.'))
                return Stop(CheckFault::PointWithoutDigitAfter, i);
            ++i;
        } else if (IsDigit(c)) {
            ++i;
        } else if (BeginsWord(c)) {
            std::size_t end = i;
            while (end < f.size() && IsFormulaLetter(f[end]))
                ++end;
            const std::string_view word = f.substr(i, end - i);
            if (word.size() == 1) {
                if (!IsVariableLetter(c)) return Stop(CheckFault::LoneLetter, i);
            } else if (word != kPiName) {
                if (FindFormulaFunction(word) == nullptr)
                    return Stop(CheckFault::UnknownName, i, word.size());
                if (At(f, end) != '(')
                    return Stop(CheckFault::NameWithoutParenthesis, i, word.size());
            }
            i = end;
        } else {
            return Stop(CheckFault::NoWordBeginsHere, i);
        }
    }
    if (open != close) return Stop(CheckFault::UnbalancedParentheses, 0, f.size());
    return {};
}

} // namespace

namespace formula_detail {

CheckResult CheckFormula(std::string& formula) {
    for (char& c : formula)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (std::size_t i = 0; i < formula.size(); ++i) {
        char& c = formula[i];
        if (c == ',') c = '.';
        if (!IsAllowed(c)) return Stop(CheckFault::ForeignCharacter, i);
    }
    return CheckSyntax(formula);
}

// Names become their code bytes, a leading or bracketed minus becomes the
// negation byte and a leading or bracketed plus disappears. The syntax check
// has made every word a variable, "PI" or a function name, so the first
// letter after a word's first tells a variable from the rest, and a few of
// its letters, the function's key, tell which name it is.
std::string TranslateFormula(std::string_view checked, std::vector<std::size_t>* sources) {
    std::string tokens;
    tokens.reserve(checked.size());
    std::size_t i = 0;
    while (i < checked.size()) {
        const char c = checked[i];
        const bool leading = i == 0 || checked[i - 1] == '(';
        const std::size_t start = i;
        if (c == '-') {
            tokens += leading ? static_cast<char>(FormulaCode::Negate) : '-';
            ++i;
        } else if (c == '+') {
            ++i;
            if (leading) continue;
            tokens += '+';
        } else if (BeginsWord(c) && IsFormulaLetter(At(checked, i + 1))) {
            if (c == kPiName.front()) {
                tokens += 'P';
                i += kPiName.size();
            } else {
                const FormulaFunction& function = Recognise(checked, i);
                tokens += static_cast<char>(function.code);
                i += function.name.size();
            }
        } else {
            tokens += c; // variables, digits, points, parentheses, * / ^
            ++i;
        }
        if (sources != nullptr) sources->push_back(start);
    }
    return tokens;
}

} // namespace formula_detail

void NormalizeFormula(std::string formula, std::string& result) {
    if (formula_detail::CheckFormula(formula).fault != CheckFault::None) {
        result = FormulaMessage::BadExpression;
        return;
    }
    result = formula_detail::TranslateFormula(formula, nullptr);
}
