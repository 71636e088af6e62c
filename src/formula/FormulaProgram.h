// A compiled formula: a fixed array of postfix items, ended by the tag '%'.
#pragma once

#include <array>
#include <cstdint>

struct TFormulaItem {
    std::uint8_t Tag = '%';
    double Value = 0.0;
};

inline constexpr int kFormulaProgramSize = 256;

// Plain value: copied whole, owned by whoever holds it.
using TFormulaProgram = std::array<TFormulaItem, kFormulaProgramSize>;

// Code bytes of the token string and tags of the program. 0xC7 is unary
// minus; 0xC8 to 0xD3 form the class "function".
namespace FormulaCode {
inline constexpr std::uint8_t Negate = 0xC7;
inline constexpr std::uint8_t Sin = 0xC8;
inline constexpr std::uint8_t Cos = 0xC9;
inline constexpr std::uint8_t Exp = 0xCA;
inline constexpr std::uint8_t Ln = 0xCB;
inline constexpr std::uint8_t ArcTan = 0xCC;
inline constexpr std::uint8_t Tan = 0xCD;
inline constexpr std::uint8_t Sqr = 0xCE;
inline constexpr std::uint8_t Sqrt = 0xCF;
inline constexpr std::uint8_t Abs = 0xD0;
inline constexpr std::uint8_t ArcSin = 0xD1;
inline constexpr std::uint8_t ArcCos = 0xD2;
inline constexpr std::uint8_t Factorial = 0xD3;

inline constexpr bool IsFunction(std::uint8_t tag) {
    return tag >= Sin && tag <= Factorial;
}
} // namespace FormulaCode
