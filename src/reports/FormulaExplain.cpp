/*
 * Writes out in plain text what the formula engine makes of a formula, and how a pass ended.
 * ExplainFormula goes from the source to the token string and on to the compiled program, and
 * stops at the first step that fails. SurfaceAtFault and FirstCompileFailure find out which
 * surface or formula is to blame, and ExplainOutcome takes such findings as arguments and builds
 * the closing line.
 */
#include "reports/FormulaExplain.h"

#include "core/FloatFault.h"
#include "core/NumberText.h"
#include "formula/Formula.h"
#include "formula/FormulaFault.h"
#include "formula/FormulaHints.h"
#include "reports/SceneNote.h"

#include <charconv>
#include <cstdio>

namespace {

bool IsNumberByte(char c) {
    return IsDigit(c) || c == '.';
}

// A byte that no token string or program holds, shown so that it still reads.
std::string UnknownByte(std::uint8_t byte) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", byte);
    return hex;
}

// Puts a space between items but none at either end, so an empty text means that nothing was
// added.
void AddItem(std::string& text, std::string_view item) {
    if (!text.empty()) text += ' ';
    text += item;
}

// Operators, parentheses and variable letters stand for themselves.
bool IsPlainItem(std::uint8_t byte) {
    // 'P' is not among these: TokenStringText writes it as PI before it asks here.
    switch (byte) {
    case '+':
    case '-':
    case '*':
    case '/':
    case '^':
    case '(':
    case ')':
    case 'K':
    case 'N':
    case 'R':
    case 'S':
    case 'T':
    case 'X':
    case 'Y':
    case 'Z': return true;
    default: return false;
    }
}

// What to write instead of a word or sign the language does not know, as
// a line of its own; empty when there is no hint.
std::string HintLine(std::string_view formula) {
    // An empty hint adds no line at all, so callers can append the result without a test.
    const std::string hint = FormulaHintFor(formula);
    return hint.empty() ? hint : "  hint:    " + hint + '\n';
}

} // namespace

// Null means that the byte is no function code; the callers use that as their test before they try
// other meanings.
const char* FormulaCodeName(std::uint8_t code) {
    const FormulaFunction* function = FormulaFunctionOfCode(code);
    return function != nullptr ? function->shown : nullptr;
}

std::string TokenStringText(std::string_view tokens) {
    std::string text;
    std::size_t i = 0;
    while (i < tokens.size()) {
        const auto byte = static_cast<std::uint8_t>(tokens[i]);
        // Digits and points that follow one another form one item, so "12.5*R" becomes "12.5 * R".
        // The run is copied as it stands, without checking that it is a valid number.
        if (IsNumberByte(tokens[i])) {
            std::size_t end = i;
            while (end < tokens.size() && IsNumberByte(tokens[end]))
                ++end;
            AddItem(text, tokens.substr(i, end - i));
            i = end;
            continue;
        }
        if (const char* name = FormulaCodeName(byte))
            AddItem(text, name);
        else if (byte == 'P')
            AddItem(text, "PI");
        else if (IsPlainItem(byte))
            AddItem(text, std::string_view(&tokens[i], 1));
        else
            AddItem(text, UnknownByte(byte));
        ++i;
    }
    return text;
}

std::string ProgramText(const TFormulaProgram& program) {
    std::string text;
    for (const TFormulaItem& item : program) {
        // The '%' item ends the program; whatever follows it in the container is not shown.
        if (item.Tag == '%') break;
        // Value is read for '$' items alone; the others are shown by their tag.
        if (item.Tag == '$') {
            AddItem(text, ShortestText(item.Value));
        } else if (const char* name = FormulaCodeName(item.Tag)) {
            // Parentheses count as plain items in a token string but not here, so one in a program
            // would show as its hexadecimal byte.
            AddItem(text, name);
        } else if (IsPlainItem(item.Tag) && item.Tag != '(' && item.Tag != ')') {
            const char tag = static_cast<char>(item.Tag);
            AddItem(text, std::string_view(&tag, 1));
        } else {
            AddItem(text, UnknownByte(item.Tag));
        }
    }
    return text;
}

std::string ExplainFormula(char letter, std::string_view formula) {
    std::string text;
    text += letter;
    text += "(r,s) = ";
    text += formula;
    text += '\n';

    std::string tokens;
    NormalizeFormula(std::string(formula), tokens);
    // NormalizeFormula reports a rejection by putting the message where the tokens would be, so
    // tokens has to be compared with both messages before it is shown.
    if (tokens == FormulaMessage::BadExpression || tokens == FormulaMessage::BadNumber) {
        text += "  tokens:  rejected\n  error:   " + tokens + '\n';
        return text + HintLine(formula);
    }
    const std::string tokenText = TokenStringText(tokens);
    text += "  tokens:  " + (tokenText.empty() ? std::string("(none)") : tokenText) + '\n';

    TFormulaProgram program;
    std::string message;
    try {
        // Fails in two ways, by filling message or by throwing a FloatFault. Both end up in
        // message, so one test below covers them.
        CompileFormula(formula, message, program);
    } catch (const FloatFault& fault) {
        message = fault.what();
    }
    if (!message.empty()) {
        text += "  error:   " + CompileMessage(formula, message) + '\n';
        return text + HintLine(formula);
    }
    const std::string programText = ProgramText(program);
    text += "  program: " + (programText.empty() ? std::string("(none)") : programText) + '\n';
    return text;
}

std::string ExplainSurfaces(const PassInputs& inputs) {
    auto formulas = [](const PassInputs& one) {
        return ExplainFormula('x', one.RovX) + ExplainFormula('y', one.RovY) +
               ExplainFormula('z', one.RovZ);
    };
    // A single surface gets no heading and is explained whatever its shown flag says; among
    // several, hidden ones are skipped.
    if (inputs.SurfaceCount() == 1) return formulas(inputs);
    std::string text;
    for (std::size_t k = 0; k < inputs.SurfaceCount(); ++k)
        if (inputs.Surface(k).look.shown)
            text += SurfaceName(inputs, k) + ":\n" + formulas(inputs.OneSurface(k));
    return text;
}

// Adds a reason to the engine's message in two cases: a limit was exceeded, or the formula holds
// the UTF-8 bytes of a byte order mark. The limit is tested first, and other reasons are not
// passed on.
std::string CompileMessage(std::string_view formula, const std::string& message) {
    const std::string reason = FindFormulaFault(formula).reason;
    for (const std::string_view limit : {"too long", "nested too deeply"})
        if (reason.rfind(limit, 0) == 0) {
            std::string text = message;
            text.append(" — ").append(reason);
            return text;
        }
    if (formula.find("\xEF\xBB\xBF") != std::string_view::npos)
        return message + " — the formula holds an invisible byte order mark, U+FEFF";
    return message;
}

// Compiles in the order x, y, z and returns the letter of the first that fails, or 0 when the
// three compile. A FloatFault counts as a failure too.
char FirstCompileFailure(std::string_view x, std::string_view y, std::string_view z) {
    const std::string_view formulas[3] = {x, y, z};
    const char letters[3] = {'x', 'y', 'z'};
    for (int i = 0; i < 3; ++i) {
        TFormulaProgram program;
        std::string message;
        try {
            CompileFormula(formulas[i], message, program);
        } catch (const FloatFault&) {
            return letters[i];
        }
        if (!message.empty()) return letters[i];
    }
    return 0;
}

std::string SurfaceAtFault(const PassInputs& inputs, const PassResult& result) {
    // An empty name makes ExplainOutcome leave out the surface; with one surface there is nothing
    // to tell apart.
    if (result.outcome != PassOutcome::Error || inputs.SurfaceCount() == 1) return {};
    // The colour formula is compiled after the surface's three: an error
    // with no place, of a surface whose formulas compile, is the colour's.
    const std::string& colour = inputs.settings.colour.formula;
    // The colour formula is passed three times just to learn whether it compiles; the letter
    // returned does not matter. The blame goes to the colour only if the surface's own formulas
    // compile, otherwise the surface is named.
    if (result.formula == 0 && inputs.settings.colour.Active() &&
        FirstCompileFailure(colour, colour, colour) != 0) {
        const SceneSurface surface = inputs.Surface(result.surface);
        if (FirstCompileFailure(surface.RovX, surface.RovY, surface.RovZ) == 0) return {};
    }
    return SurfaceName(inputs, result.surface);
}

// Goes from the most exact place to the least: a formula with r and s, then a formula that did not
// compile, then a surface, then the bare message. For formula x of a surface named A this gives
// "stopped in formula x of A at r = 0, s = 1: MESSAGE".
std::string ExplainOutcome(const PassResult& result, char compileFailure, const PassStats& stats,
                           const std::string& surface) {
    if (result.outcome == PassOutcome::Finished)
        return "finished: " + std::to_string(stats.layers) + " layers, " +
               std::to_string(stats.quads) + " quads drawn\n";
    const std::string of = surface.empty() ? std::string() : " of " + surface;
    if (result.formula != 0)
        return std::string("stopped in formula ") + result.formula + of +
               " at r = " + ShortestText(result.r) + ", s = " + ShortestText(result.s) + ": " +
               result.message + '\n';
    // The colour formula is the scene's, no surface's.
    if (compileFailure != 0)
        return std::string("stopped compiling formula ") + compileFailure +
               (compileFailure == 'c' ? "" : of) + ": " + result.message + '\n';
    if (!surface.empty()) return "stopped in " + surface + ": " + result.message + '\n';
    return "stopped: " + result.message + '\n';
}

std::string ExplainFault(const std::string& text) {
    return "stopped by an arithmetic fault: " + text + '\n';
}
