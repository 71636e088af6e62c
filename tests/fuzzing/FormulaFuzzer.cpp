// Any bytes as a formula: checked and translated, compiled, and when it
// compiles, evaluated at a few parameter values.
//
// What must hold for every input:
// - the checker gives "Chybny vyraz" or a token string of the token bytes only,
//   never longer than the formula;
// - compiling ends with no message, "Chybny vyraz" or "Chybne cislo", or with
//   the overflow fault of a number too large; a failure leaves the program
//   as it was; a compiled program has its end marker within the array and
//   only the tags of operands, operators and functions before it;
// - an evaluation (at five parameter values; at one for a formula with a
//   power, see HasPower) ends with no message and a finite value, with one of the
//   evaluator's messages, or with an arithmetic fault;
// - an evaluation entered with a compiler message changes nothing;
// - the fault finder answers with the compiler's message or fault text, gives
//   a reason exactly when the compiler refuses, and a position inside the
//   formula.
#include "FuzzCheck.h"

#include "core/FloatFault.h"
#include "core/NumberText.h"
#include "formula/Formula.h"
#include "formula/FormulaFault.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

namespace {

using namespace FormulaMessage;
using fuzzing::OneOf;
using fuzzing::Require;

bool IsTokenByte(unsigned char c) {
    if (IsDigit(static_cast<char>(c))) return true;
    if (c >= FormulaCode::Negate && c <= FormulaCode::LastFunction) return true;
    return std::string_view("().+-*/^KNRSTXYZP").find(static_cast<char>(c)) !=
           std::string_view::npos;
}

bool IsProgramTag(unsigned char t) {
    return std::string_view("$KNRSTXYZ+-*/^").find(static_cast<char>(t)) !=
               std::string_view::npos ||
           t == FormulaCode::Negate || FormulaCode::IsFunction(t);
}

// A program no compilation produces, to see whether a failure wrote to it.
TFormulaProgram MarkedProgram() {
    TFormulaProgram p;
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = TFormulaItem{static_cast<std::uint8_t>('a' + i % 26), -1.0 - static_cast<double>(i)};
    return p;
}

bool SameProgram(const TFormulaProgram& a, const TFormulaProgram& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Tag != b[i].Tag || std::memcmp(&a[i].Value, &b[i].Value, sizeof(double)) != 0)
            return false;
    return true;
}

void CheckTokens(std::string_view formula, bool& accepted) {
    std::string tokens;
    NormalizeFormula(std::string(formula), tokens);
    accepted = tokens != BadExpression;
    if (!accepted) return;
    Require(tokens.size() <= formula.size(), "token string longer than the formula", formula);
    for (const char c : tokens)
        Require(IsTokenByte(static_cast<unsigned char>(c)), "foreign byte in a token string",
                formula);
}

void CheckProgram(const TFormulaProgram& program, std::string_view formula) {
    std::size_t end = 0;
    while (end < program.size() && program[end].Tag != '%') {
        Require(IsProgramTag(program[end].Tag), "foreign tag in a program", formula);
        ++end;
    }
    Require(end < program.size(), "program without an end marker", formula);
}

// An integer power multiplies its factors out one at a time, and with an
// exponent in the billions and a base next to 1 that takes seconds by design.
// A program with a power is therefore evaluated at the first point only.
bool HasPower(const TFormulaProgram& program) {
    for (const TFormulaItem& item : program) {
        if (item.Tag == '%') return false;
        if (item.Tag == '^') return true;
    }
    return false;
}

void Evaluate(const TFormulaProgram& program, std::string_view formula) {
    static const double kPoints[][2] = {
        {1.0, 2.0}, {0.0, 0.0}, {-3.5, 0.25}, {1e10, -1e-10}, {6.28, 3.14},
    };
    const std::size_t points = HasPower(program) ? 1 : std::size(kPoints);
    for (std::size_t i = 0; i < points; ++i) {
        const auto& point = kPoints[i];
        TFormulaVariables vars;
        vars.R = point[0];
        vars.S = point[1];
        std::string message = DivisionByZero; // a leftover is cleared
        try {
            const double value = EvalFormula(program, vars, message);
            Require(OneOf(message, {"", BadExpressionEval, DivisionByZero, BadPowerBase,
                                    BadLogArgument, UndefinedTangent, NegativeSqrtArgument,
                                    BadArcSinArgument, BadArcCosArgument, BadFactorialArgument}),
                    "unknown evaluation message", formula);
            if (message.empty()) Require(std::isfinite(value), "value that is not finite", formula);
        } catch (const FloatFault& fault) {
            Require(std::strcmp(fault.what(), FloatFaultText(fault.Kind())) == 0,
                    "fault with a foreign text", formula);
        }
    }

    // The texts of a failed compilation stop the evaluation before it starts.
    for (const char* compilerMessage : {BadExpression, BadNumber}) {
        std::string message = compilerMessage;
        const double value = EvalFormula(program, TFormulaVariables{}, message);
        Require(message == compilerMessage, "compiler message not kept", formula);
        Require(value == 0.0, "value after a compiler message", formula);
    }
}

void CheckFault(std::string_view formula, std::string_view answer) {
    const FormulaFault fault = FindFormulaFault(formula);
    Require(fault.message == answer, "fault finder and compiler disagree", formula);
    Require(fault.reason.empty() == answer.empty(), "reason without a fault, or none with one",
            formula);
    Require(fault.position >= 0 && static_cast<std::size_t>(fault.position) <= formula.size(),
            "fault position outside the formula", formula);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view formula(reinterpret_cast<const char*>(data), size);

    bool accepted = false;
    CheckTokens(formula, accepted);

    const TFormulaProgram before = MarkedProgram();
    TFormulaProgram program = before;
    std::string message = "left over";
    try {
        CompileFormula(formula, message, program);
    } catch (const FloatFault& fault) {
        Require(fault.Kind() == FloatFaultKind::Overflow, "compile fault other than overflow",
                formula);
        Require(SameProgram(program, before), "program written before a fault", formula);
        CheckFault(formula, fault.what());
        return 0;
    }
    Require(OneOf(message, {"", BadExpression, BadNumber}), "unknown compiler message", formula);
    CheckFault(formula, message);
    if (!message.empty()) {
        Require(SameProgram(program, before), "failed compilation wrote the program", formula);
        Require(accepted || message == BadExpression, "rejected formula with a number message",
                formula);
        return 0;
    }
    Require(accepted, "compiled a formula the checker rejects", formula);
    CheckProgram(program, formula);
    Evaluate(program, formula);
    return 0;
}
