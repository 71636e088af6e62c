// Reading a token string item by item and turning it into a postfix program.
#include "formula/Formula.h"

#include "core/MathConstants.h"
#include "core/NumberText.h"
#include "formula/FormulaStages.h"

#include <cstddef>

namespace {

using formula_detail::CompileFault;
using formula_detail::CompileStop;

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

    [[nodiscard]] CompileFault Append(std::uint8_t tag, double value) {
        if (count_ == kMaxItems) return CompileFault::ProgramFull;
        work_[count_++] = TFormulaItem{tag, value};
        return CompileFault::None;
    }

    [[nodiscard]] CompileFault Push(std::uint8_t tag) {
        if (pending_ == kMaxPending) return CompileFault::StackFull;
        stack_[pending_++] = tag;
        return CompileFault::None;
    }

    bool Empty() const { return pending_ == 0; }
    std::uint8_t Top() const { return stack_[pending_ - 1]; }
    void Drop() { --pending_; }
    [[nodiscard]] CompileFault PopToProgram() { return Append(stack_[--pending_], 0.0); }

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

namespace formula_detail {

CompileStop CompileTokens(std::string_view tokens, std::string& message, TFormulaProgram& program) {
    Translator t;
    CompileFault fault = tokens.empty() ? CompileFault::NoTokens : CompileFault::None;
    std::int32_t position = 1;
    double value = 0.0;
    std::uint8_t kind = 0;
    std::int32_t length = 0;
    while (fault == CompileFault::None && ScanItem(tokens, position, value, kind, length)) {
        std::int32_t advance = 1;
        switch (kind) {
        case '#': fault = CompileFault::BadNumber; break;
        case '$':
            fault = t.Append('$', value);
            advance = length;
            break;
        case 'P': fault = t.Append('$', kPi); break;
        case '(': fault = t.Push('('); break;
        case ')':
            // Out up to the matching "(", which goes; with none open the formula is malformed.
            while (fault == CompileFault::None && !t.Empty() && t.Top() != '(')
                fault = t.PopToProgram();
            if (fault == CompileFault::None && t.Empty()) fault = CompileFault::CloseWithoutOpen;
            if (fault == CompileFault::None) t.Drop();
            break;
        default:
            if (IsVariableLetter(static_cast<char>(kind))) {
                fault = t.Append(kind, 0.0);
            } else if (IsOperatorTag(kind)) {
                while (fault == CompileFault::None && !t.Empty() && Pops(kind, t.Top()))
                    fault = t.PopToProgram();
                if (fault == CompileFault::None) fault = t.Push(kind);
            } else {
                fault = CompileFault::ForeignByte; // no token string holds any other byte
            }
            break;
        }
        if (fault == CompileFault::None) position += advance;
    }

    // The rest of the stack, down to a "(" left open, if any.
    while (fault == CompileFault::None && !t.Empty() && t.Top() != '(')
        fault = t.PopToProgram();
    if (fault != CompileFault::None) {
        message = fault == CompileFault::BadNumber ? FormulaMessage::BadNumber
                                                   : FormulaMessage::BadExpression;
        return {fault, position};
    }
    program = t.Program();
    if (!t.Empty()) {
        message = FormulaMessage::BadExpression;
        return {CompileFault::OpenAtEnd, position};
    }
    message.clear();
    return {};
}

} // namespace formula_detail

void CompileFormula(std::string_view formula, std::string& message, TFormulaProgram& program) {
    std::string tokens;
    NormalizeFormula(std::string(formula), tokens);
    if (tokens == FormulaMessage::BadExpression || tokens == FormulaMessage::BadNumber) {
        message = tokens;
        return;
    }
    formula_detail::CompileTokens(tokens, message, program);
}
