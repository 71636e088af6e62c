// Reading a token string item by item and turning it into a postfix program.
#include "formula/Formula.h"

#include "core/MathConstants.h"
#include "core/NumberText.h"

#include <cstddef>

namespace {

// Room for items before the end marker, and for pending operators and "(".
constexpr int kMaxItems = kFormulaProgramSize - 1;
constexpr int kMaxPending = kFormulaProgramSize - 1;

bool IsOperatorTag(std::uint8_t t) {
    return t == '+' || t == '-' || t == '*' || t == '/' || t == '^' || t == FormulaCode::Negate ||
           FormulaCode::IsFunction(t);
}

// The pop sets: whether a pending operator leaves the stack before the
// incoming one is pushed. They carry precedence and left associativity;
// "(" is in none of them.
bool Pops(std::uint8_t incoming, std::uint8_t top) {
    const bool function = FormulaCode::IsFunction(top);
    const bool product = top == '*' || top == '/' || top == '^';
    switch (incoming) {
    case '*':
    case '/': return product || function;
    case '+':
    case '-': return product || top == '+' || top == '-' || top == FormulaCode::Negate || function;
    case '^': return top == '^' || function;
    case FormulaCode::Negate: return product || top == '+' || top == '-' || function;
    default: return function; // a function
    }
}

// The program under construction and the operator stack, both bounded so
// that nothing is ever written past them.
class Translator {
  public:
    Translator() { work_.fill(TFormulaItem{'%', 0.0}); }

    [[nodiscard]] bool Append(std::uint8_t tag, double value) {
        if (count_ == kMaxItems) return false;
        work_[count_++] = TFormulaItem{tag, value};
        return true;
    }

    [[nodiscard]] bool Push(std::uint8_t tag) {
        if (pending_ == kMaxPending) return false;
        stack_[pending_++] = tag;
        return true;
    }

    bool Empty() const { return pending_ == 0; }
    std::uint8_t Top() const { return stack_[pending_ - 1]; }
    void Drop() { --pending_; }
    [[nodiscard]] bool PopToProgram() { return Append(stack_[--pending_], 0.0); }

    const TFormulaProgram& Program() const { return work_; }

  private:
    TFormulaProgram work_;
    int count_ = 0;
    std::array<std::uint8_t, kMaxPending> stack_{};
    int pending_ = 0;
};

} // namespace

bool ScanItem(std::string_view tokens, std::int32_t position, double& value, std::uint8_t& kind,
              std::int32_t& length) {
    if (position < 1 || static_cast<std::size_t>(position) > tokens.size()) return false;
    const std::size_t start = static_cast<std::size_t>(position) - 1;
    const char first = tokens[start];
    if (!IsDigit(first) && first != '.') {
        kind = static_cast<std::uint8_t>(first);
        return true;
    }
    std::size_t end = start;
    int points = 0;
    bool digits = false;
    for (; end < tokens.size() && (IsDigit(tokens[end]) || tokens[end] == '.'); ++end) {
        if (tokens[end] == '.')
            ++points;
        else
            digits = true;
    }
    // Only a run with more than one point can come from a token string; a run
    // of points alone is no number either.
    const std::string_view run = tokens.substr(start, end - start);
    const bool readable = digits && points <= 1;
    value = readable ? DecimalToDouble(run) : 0.0;
    kind = readable ? '$' : '#';
    length = static_cast<std::int32_t>(run.size());
    return true;
}

void CompileFormula(std::string_view formula, std::string& message, TFormulaProgram& program) {
    std::string tokens;
    NormalizeFormula(std::string(formula), tokens);
    if (tokens == FormulaMessage::BadExpression || tokens == FormulaMessage::BadNumber) {
        message = tokens;
        return;
    }
    // An empty formula, or one of unary pluses only, has nothing to compute.
    if (tokens.empty()) {
        message = FormulaMessage::BadExpression;
        return;
    }

    Translator t;
    std::int32_t position = 1;
    double value = 0.0;
    std::uint8_t kind = 0;
    std::int32_t length = 0;
    while (ScanItem(tokens, position, value, kind, length)) {
        bool fits = true;
        std::int32_t advance = 1;
        switch (kind) {
        case '#': message = FormulaMessage::BadNumber; return;
        case '$':
            fits = t.Append('$', value);
            advance = length;
            break;
        case 'P': fits = t.Append('$', kPi); break;
        case '(': fits = t.Push('('); break;
        case ')':
            // Out up to the matching "(", which goes; with none open the formula is malformed.
            while (fits && !t.Empty() && t.Top() != '(')
                fits = t.PopToProgram();
            fits = fits && !t.Empty();
            if (fits) t.Drop();
            break;
        default:
            if (IsVariableLetter(static_cast<char>(kind))) {
                fits = t.Append(kind, 0.0);
            } else if (IsOperatorTag(kind)) {
                while (fits && !t.Empty() && Pops(kind, t.Top()))
                    fits = t.PopToProgram();
                fits = fits && t.Push(kind);
            } else {
                fits = false; // no token string holds any other byte
            }
            break;
        }
        if (!fits) {
            message = FormulaMessage::BadExpression;
            return;
        }
        position += advance;
    }

    // The rest of the stack, down to a "(" left open, if any.
    while (!t.Empty() && t.Top() != '(') {
        if (!t.PopToProgram()) {
            message = FormulaMessage::BadExpression;
            return;
        }
    }
    program = t.Program();
    if (t.Empty())
        message.clear();
    else
        message = FormulaMessage::BadExpression;
}
