// What a formula comes to, from the typed text to its value, for tables of
// extreme formulas.
#pragma once

#include "core/FloatFault.h"
#include "formula/Formula.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace extreme {

// The parts one after the other.
template <class... Parts> std::string Cat(const Parts&... parts) {
    std::string result;
    ((result += parts), ...);
    return result;
}

inline std::string Repeat(const std::string& text, int times) {
    std::string result;
    result.reserve(text.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

// Where a formula ends up: refused by the compiler, refused by the
// evaluator, an arithmetic fault on the way, or a value.
struct FormulaEnd {
    enum Kind { Value, CompileMessage, EvalMessage, Fault } kind = Value;
    double value = 0.0;
    std::string message;
    FloatFaultKind fault = FloatFaultKind::Overflow;

    static FormulaEnd Of(double v) { return {Value, v, "", {}}; }
    static FormulaEnd Rejected(const char* m) { return {CompileMessage, 0.0, m, {}}; }
    static FormulaEnd Refused(const char* m) { return {EvalMessage, 0.0, m, {}}; }
    static FormulaEnd Faulted(FloatFaultKind k) { return {Fault, 0.0, "", k}; }

    // Values compare by their bits, so that -0 and 0 differ.
    bool operator==(const FormulaEnd& o) const {
        if (kind != o.kind) return false;
        switch (kind) {
        case Value:
            return std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(o.value);
        case CompileMessage:
        case EvalMessage: return message == o.message;
        case Fault: return fault == o.fault;
        }
        return false;
    }
};

inline std::ostream& operator<<(std::ostream& os, const FormulaEnd& e) {
    switch (e.kind) {
    case FormulaEnd::Value: return os << "value " << e.value;
    case FormulaEnd::CompileMessage: return os << "compiler: " << e.message;
    case FormulaEnd::EvalMessage: return os << "evaluator: " << e.message;
    case FormulaEnd::Fault: return os << "fault: " << FloatFaultText(e.fault);
    }
    return os;
}

// Compiles and, when that succeeds, evaluates the formula.
inline FormulaEnd EndOf(const std::string& formula, const TFormulaVariables& vars = {}) {
    try {
        TFormulaProgram program;
        std::string message;
        CompileFormula(formula, message, program);
        if (!message.empty()) return FormulaEnd::Rejected(message.c_str());
        const double value = EvalFormula(program, vars, message);
        if (!message.empty()) return FormulaEnd::Refused(message.c_str());
        return FormulaEnd::Of(value);
    } catch (const FloatFault& fault) {
        return FormulaEnd::Faulted(fault.Kind());
    }
}

// Shortens a formula of thousands of characters for a failure message.
inline std::string Shown(const std::string& formula) {
    if (formula.size() <= 60) return formula;
    return formula.substr(0, 30) + "... (" + std::to_string(formula.size()) + " bytes) ..." +
           formula.substr(formula.size() - 20);
}

} // namespace extreme
