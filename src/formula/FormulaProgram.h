// A compiled formula: a fixed array of postfix items, ended by the tag '%'.
#pragma once

#include "formula/FormulaFunctions.h"

#include <array>
#include <cstdint>

struct TFormulaItem {
    std::uint8_t Tag = '%';
    double Value = 0.0;
};

inline constexpr int kFormulaProgramSize = 256;

// Plain value: copied whole, owned by whoever holds it.
using TFormulaProgram = std::array<TFormulaItem, kFormulaProgramSize>;
