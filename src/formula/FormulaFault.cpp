// Runs the compiler's stages one by one and turns the place and kind of the
// first rejection into a position in the typed formula and a short reason.
#include "formula/FormulaFault.h"

#include "core/FloatFault.h"
#include "formula/Formula.h"
#include "formula/FormulaStages.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace {

using formula_detail::CheckFault;
using formula_detail::CheckResult;
using formula_detail::CompileFault;
using formula_detail::CompileStop;

// The parts one after the other. (Chains of std::string + draw false
// -Wrestrict warnings from GCC 12.)
std::string Join(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts)
        text += part;
    return text;
}

std::string Quoted(std::string_view text) {
    return Join({"'", text, "'"});
}

std::string Quoted(char c) {
    return Quoted(std::string_view(&c, 1));
}

std::int32_t Position(std::size_t index) {
    return static_cast<std::int32_t>(index + 1);
}

// A character that no formula may hold, named so that a reader recognises
// it even when it does not show.
std::string ForeignCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == ' ') return "blank not allowed";
    if (byte >= 0x80) return "non-ASCII character not allowed";
    if (byte < 0x20 || byte == 0x7F) return "control character not allowed";
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return Join({"letter ", Quoted(c), " not allowed"});
    return Join({Quoted(c), " not allowed"});
}

// The parenthesis the counts leave over: the first ")" that closes nothing,
// or else the first "(" that is never closed.
FormulaFault Unbalanced(std::string_view formula) {
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < formula.size(); ++i) {
        if (formula[i] == '(') {
            open.push_back(i);
        } else if (formula[i] == ')') {
            if (open.empty())
                return {FormulaMessage::BadExpression, Position(i), "')' without '('"};
            open.pop_back();
        }
    }
    const std::int32_t position = open.empty() ? 0 : Position(open.front());
    return {FormulaMessage::BadExpression, position, "'(' without ')'"};
}

FormulaFault CheckerFault(std::string_view formula, const CheckResult& check) {
    const std::size_t i = check.index;
    const std::string_view word = formula.substr(i, check.length);
    std::string reason;
    switch (check.fault) {
    case CheckFault::None: return {};
    case CheckFault::UnbalancedParentheses: return Unbalanced(formula);
    case CheckFault::ForeignCharacter: reason = ForeignCharacter(formula[i]); break;
    case CheckFault::OperatorAfterOperator:
        reason = Join({Quoted(formula[i]), " right after ", Quoted(formula[i - 1])});
        break;
    case CheckFault::OperatorBeforeClose:
        reason = Join({Quoted(formula[i]), " without an operand before ')'"});
        break;
    case CheckFault::PointWithoutDigitBefore:
        reason = Join({"no digit before ", Quoted(formula[i])});
        break;
    case CheckFault::PointWithoutDigitAfter:
        reason = Join({"no digit after ", Quoted(formula[i])});
        break;
    case CheckFault::LoneLetter: reason = Join({Quoted(word), " is no variable"}); break;
    case CheckFault::NoWordBeginsHere: reason = Join({"no name begins with ", Quoted(word)}); break;
    case CheckFault::UnknownName: reason = Join({"unknown name ", Quoted(word)}); break;
    case CheckFault::NameWithoutParenthesis: reason = Join({Quoted(word), " without '('"}); break;
    }
    return {FormulaMessage::BadExpression, Position(i), reason};
}

// The first number of the token string that reads beyond the range of a
// double, the one the compiler stopped at: compiling stops at the first
// fault of any kind, so no other comes before it.
std::size_t OverflowingNumber(std::string_view tokens) {
    std::int32_t position = 1;
    double value = 0.0;
    std::uint8_t kind = 0;
    std::int32_t length = 1;
    try {
        while (ScanItem(tokens, position, value, kind, length))
            position += kind == '$' || kind == '#' ? length : 1;
    } catch (const FloatFault&) {
        return static_cast<std::size_t>(position - 1);
    }
    return tokens.size();
}

std::string CompilerReason(CompileFault fault, std::string_view formula) {
    switch (fault) {
    case CompileFault::None: return {};
    case CompileFault::NoTokens: return formula.empty() ? "empty formula" : "a sign alone";
    case CompileFault::BadNumber: return "number with more than one point";
    case CompileFault::CloseWithoutOpen: return "')' without '('";
    case CompileFault::ProgramFull: return "too long: more than 255 items";
    case CompileFault::StackFull:
        return "nested too deeply: more than 255 operators and '(' waiting";
    case CompileFault::OpenAtEnd: return "'(' without ')'";
    case CompileFault::ForeignByte: return "unknown item";
    }
    return {};
}

} // namespace

FormulaFault FindFormulaFault(std::string_view formula) {
    std::string checked(formula);
    const CheckResult check = formula_detail::CheckFormula(checked);
    if (check.fault != CheckFault::None) return CheckerFault(formula, check);

    std::vector<std::size_t> sources;
    const std::string tokens = formula_detail::TranslateFormula(checked, &sources);
    // Where a token came from in the typed formula; 0 for the end of it.
    const auto source = [&](std::size_t index) {
        return index < sources.size() ? Position(sources[index]) : 0;
    };

    TFormulaProgram program;
    std::string message;
    CompileStop stop;
    try {
        stop = formula_detail::CompileTokens(tokens, message, program);
    } catch (const FloatFault& fault) {
        return {fault.what(), source(OverflowingNumber(tokens)),
                "number beyond the range of a double"};
    }
    if (message.empty()) return {};
    std::int32_t position = 0;
    if (stop.fault == CompileFault::NoTokens)
        position = formula.empty() ? 0 : 1;
    else if (stop.position >= 1)
        position = source(static_cast<std::size_t>(stop.position - 1));
    // A program that overflows only when the operators left at the end go
    // into it: the end of the formula is where it becomes too long.
    if (position == 0 && stop.fault == CompileFault::ProgramFull)
        position = Position(formula.size() - 1);
    return {message, position, CompilerReason(stop.fault, formula)};
}
