// Where a formula that does not compile goes wrong, for a tooltip beside the
// edit that holds it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct FormulaFault {
    // What CompileFormula answers: its message, or the text of the
    // arithmetic fault it raises. Empty when the formula compiles.
    std::string message;
    // The 1-based position of the first byte at fault, 0 when the engine
    // cannot tell (or the formula compiles).
    std::int32_t position = 0;
    // A short English reason, such as "')' without '('"; empty when the
    // formula compiles.
    std::string reason;
};

// Takes the compiler's own decisions, so it accepts and rejects exactly the
// formulas CompileFormula does, with the same message; never throws.
FormulaFault FindFormulaFault(std::string_view formula);
