// Whether a compiled program can ever give a value: walking its postfix items,
// every operation must find its operands on the stack, and exactly one value
// must remain at the end. The compiler accepts some formulas that fail this
// ("2r" compiles to 2, r and no operation between them); their evaluation
// always ends in "Chybný výraz", whatever r and s are.
#pragma once

#include "formula/FormulaProgram.h"

#include <cstdint>
#include <string>

struct ProgramStackFault {
    // The 1-based number of the item at fault (an operation without its
    // operands, or the end with more than one value), 0 when the program fits.
    std::int32_t item = 0;
    // A short English reason, empty when the program fits.
    std::string reason;
};

ProgramStackFault CheckProgramStack(const TFormulaProgram& program);
