// The checker and translator that turn a typed formula into its token string.
#include "formula/Formula.h"

#include <cstddef>

const std::array<std::string_view, 14> FunctionNames = {
    "E",      "ABS",    "SIN", "SQR", "SQRT", "COS", "ARCTAN",
    "ARCSIN", "ARCCOS", "EXP", "LN",  "TAN",  "FA",  "PI",
};

namespace {

// Entries searched by the word lookup; "PI" is recognised by a comparison of its own.
constexpr std::size_t kLookedUpNames = 13;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The letters a formula may contain at all: those of the variables and of the names.
bool IsFormulaLetter(char c) {
    switch (c) {
    case 'A':
    case 'B':
    case 'C':
    case 'E':
    case 'F':
    case 'I':
    case 'K':
    case 'L':
    case 'N':
    case 'O':
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
    case 'T':
    case 'X':
    case 'Y':
    case 'Z': return true;
    default: return false;
    }
}

bool IsOperator(char c) {
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '^';
}

bool IsAllowed(char c) {
    return IsDigit(c) || IsFormulaLetter(c) || IsOperator(c) || c == '(' || c == ')' || c == '.';
}

// Letters that may begin a word; B, I, O and Q only continue one.
bool BeginsWord(char c) {
    return IsFormulaLetter(c) && c != 'B' && c != 'I' && c != 'O' && c != 'Q';
}

bool IsVariable(char c) {
    return c == 'K' || c == 'N' || c == 'R' || c == 'S' || c == 'T' || c == 'X' || c == 'Y' ||
           c == 'Z';
}

// The byte at a 0-based index, or '\0' ("no character") outside the formula.
// The character check has already rejected every real '\0'.
char At(const std::string& f, std::size_t i) {
    return i < f.size() ? f[i] : '\0';
}

bool IsKnownFunction(std::string_view word) {
    for (std::size_t i = 0; i < kLookedUpNames; ++i)
        if (FunctionNames[i] == word) return true;
    return false;
}

// Operators, digits, points, words and parentheses in their places; the two
// parenthesis counts must agree at the end, their order is left to the compiler.
bool SyntaxIsValid(const std::string& f) {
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
            if (next == ')' || IsOperator(next)) return false;
            ++i;
        } else if (c == '.') {
            if (i == 0) return false;
            const char before = f[i - 1];
            const char after = At(f, i + 1);
            if (!(IsDigit(before) || before == '.') || !(IsDigit(after) || after == '.'))
                return false;
            ++i;
        } else if (IsDigit(c)) {
            ++i;
        } else if (BeginsWord(c)) {
            std::size_t end = i;
            while (end < f.size() && IsFormulaLetter(f[end]))
                ++end;
            const std::string_view word = std::string_view(f).substr(i, end - i);
            if (word.size() == 1) {
                if (!IsVariable(c)) return false;
            } else if (word != "PI") {
                if (!IsKnownFunction(word) || At(f, end) != '(') return false;
            }
            i = end;
        } else {
            return false;
        }
    }
    return open == close;
}

// Names become their code bytes, a leading or bracketed minus becomes the
// negation byte and a leading or bracketed plus disappears. The syntax check
// has made every word a variable, "PI" or a known name, so a few of its
// letters are enough to tell which.
std::string Translate(const std::string& f) {
    std::string tokens;
    tokens.reserve(f.size());
    std::size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        const bool leading = i == 0 || f[i - 1] == '(';
        std::size_t consumed = 1;
        const auto code = [&](std::uint8_t byte, std::size_t length) {
            tokens += static_cast<char>(byte);
            consumed = length;
        };
        switch (c) {
        case '-': tokens += leading ? static_cast<char>(FormulaCode::Negate) : '-'; break;
        case '+':
            if (!leading) tokens += '+';
            break;
        case 'A':
            switch (At(f, i + 3)) {
            case 'C': code(FormulaCode::ArcCos, 6); break;
            case 'S': code(FormulaCode::ArcSin, 6); break;
            case 'T': code(FormulaCode::ArcTan, 6); break;
            default: code(FormulaCode::Abs, 3); break;
            }
            break;
        case 'C': code(FormulaCode::Cos, 3); break;
        case 'E': code(FormulaCode::Exp, 3); break;
        case 'F': code(FormulaCode::Factorial, 2); break;
        case 'L': code(FormulaCode::Ln, 2); break;
        case 'P': code('P', 2); break;
        case 'S':
            if (!IsFormulaLetter(At(f, i + 1)))
                tokens += 'S';
            else if (At(f, i + 2) == 'N')
                code(FormulaCode::Sin, 3);
            else if (At(f, i + 3) == 'T')
                code(FormulaCode::Sqrt, 4);
            else
                code(FormulaCode::Sqr, 3);
            break;
        case 'T':
            if (At(f, i + 1) == 'A')
                code(FormulaCode::Tan, 3);
            else
                tokens += 'T';
            break;
        default: tokens += c; break; // variables, digits, points, parentheses, * / ^
        }
        i += consumed;
    }
    return tokens;
}

} // namespace

void NormalizeFormula(std::string formula, std::string& result) {
    for (char& c : formula)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (char& c : formula) {
        if (c == ',') c = '.';
        if (!IsAllowed(c)) {
            result = FormulaMessage::BadExpression;
            return;
        }
    }
    if (!SyntaxIsValid(formula)) {
        result = FormulaMessage::BadExpression;
        return;
    }
    result = Translate(formula);
}
