// The functions of the formula language, one row each.
//
// The checker takes the names and the letters a formula may hold from this
// table, the translator the letters that tell one name from another, the
// compiler and the evaluator the code bytes, the evaluator the operation and
// the inspector the name it shows. A new function is one row here, with its
// operation named in FORMULA_OPERATIONS and carried out by a block of the
// evaluator.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// What the evaluator does with a program item. EvalFormula.cpp has one
// labelled block for each and builds its jump table from this list, in this
// order.
#define FORMULA_OPERATIONS(X)                                                                      \
    X(BadTag)                                                                                      \
    X(End)                                                                                         \
    X(Constant)                                                                                    \
    X(VarK)                                                                                        \
    X(VarN)                                                                                        \
    X(VarR)                                                                                        \
    X(VarS)                                                                                        \
    X(VarT)                                                                                        \
    X(VarX)                                                                                        \
    X(VarY)                                                                                        \
    X(VarZ)                                                                                        \
    X(Add)                                                                                         \
    X(Subtract)                                                                                    \
    X(Multiply)                                                                                    \
    X(Divide)                                                                                      \
    X(Power)                                                                                       \
    X(Negate)                                                                                      \
    X(Sin)                                                                                         \
    X(Cos)                                                                                         \
    X(Exp)                                                                                         \
    X(Ln)                                                                                          \
    X(ArcTan)                                                                                      \
    X(Tan)                                                                                         \
    X(Sqr)                                                                                         \
    X(Sqrt)                                                                                        \
    X(Abs)                                                                                         \
    X(ArcSin)                                                                                      \
    X(ArcCos)                                                                                      \
    X(Factorial)

enum class FormulaOp : std::uint8_t {
#define FORMULA_OPERATION_ENUMERATOR(op) op,
    FORMULA_OPERATIONS(FORMULA_OPERATION_ENUMERATOR)
#undef FORMULA_OPERATION_ENUMERATOR
        Count
};

struct FormulaFunction {
    // As typed, in upper case; always followed by "(".
    std::string_view name;
    // The letters by which the translator tells this name from the others,
    // '.' for a letter it skips. Among the keys that fit a word of two or more
    // letters, the longest wins: "A..C" is ARCCOS, any other word that begins
    // with "A" is ABS.
    std::string_view key;
    // The byte that stands for the function in token strings and programs.
    std::uint8_t code;
    // Its name in the inspector.
    const char* shown;
    FormulaOp op;
};

inline constexpr std::array<FormulaFunction, 12> kFormulaFunctions = {{
    {"SIN", "S.N", 0xC8, "SIN", FormulaOp::Sin},
    {"COS", "C", 0xC9, "COS", FormulaOp::Cos},
    {"EXP", "E", 0xCA, "EXP", FormulaOp::Exp},
    {"LN", "L", 0xCB, "LN", FormulaOp::Ln},
    {"ARCTAN", "A..T", 0xCC, "ARCTAN", FormulaOp::ArcTan},
    {"TAN", "TA", 0xCD, "TAN", FormulaOp::Tan},
    {"SQR", "S", 0xCE, "SQR", FormulaOp::Sqr},
    {"SQRT", "S..T", 0xCF, "SQRT", FormulaOp::Sqrt},
    {"ABS", "A", 0xD0, "ABS", FormulaOp::Abs},
    {"ARCSIN", "A..S", 0xD1, "ARCSIN", FormulaOp::ArcSin},
    {"ARCCOS", "A..C", 0xD2, "ARCCOS", FormulaOp::ArcCos},
    {"FA", "F", 0xD3, "FA", FormulaOp::Factorial},
}};

// Unary minus has a code byte but no name: the translator gives it to a "-"
// that opens the formula or a bracket.
inline constexpr FormulaFunction kNegation = {"", "", 0xC7, "NEG", FormulaOp::Negate};

// The variable letters; each reads a field of TFormulaVariables.
inline constexpr std::string_view kVariableLetters = "KNRSTXYZ";

// The constant pi, recognised by a comparison of its own; it needs no "(".
inline constexpr std::string_view kPiName = "PI";

constexpr bool IsVariableLetter(char c) {
    return kVariableLetters.find(c) != std::string_view::npos;
}

// The row of a name, or null for a word that names no function.
constexpr const FormulaFunction* FindFormulaFunction(std::string_view name) {
    for (const FormulaFunction& f : kFormulaFunctions)
        if (f.name == name) return &f;
    return nullptr;
}

// The row of a code byte, negation included, or null for any other byte.
constexpr const FormulaFunction* FormulaFunctionOfCode(std::uint8_t code) {
    if (code == kNegation.code) return &kNegation;
    for (const FormulaFunction& f : kFormulaFunctions)
        if (f.code == code) return &f;
    return nullptr;
}

// Code bytes of the token string and tags of the program. Negation stands by
// itself; the functions form one run of bytes, the class "function" of the
// compiler's pop sets.
namespace FormulaCode {
inline constexpr std::uint8_t Negate = kNegation.code;
inline constexpr std::uint8_t FirstFunction = kFormulaFunctions.front().code;
inline constexpr std::uint8_t LastFunction = kFormulaFunctions.back().code;

inline constexpr bool IsFunction(std::uint8_t tag) {
    return tag >= FirstFunction && tag <= LastFunction;
}
} // namespace FormulaCode

namespace formula_detail {

constexpr bool FunctionCodesRunOn() {
    for (std::size_t i = 0; i < kFormulaFunctions.size(); ++i)
        if (kFormulaFunctions[i].code != FormulaCode::FirstFunction + i) return false;
    return kNegation.code < FormulaCode::FirstFunction && kNegation.code >= 0x80;
}

} // namespace formula_detail

static_assert(formula_detail::FunctionCodesRunOn(),
              "function codes follow one another from the first row on, above negation and "
              "above every character a token string holds");
