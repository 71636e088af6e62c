// How every part of the program reads the eleven numeric inputs (limits,
// angles, distance, picture window). A text that is a number by the number
// rule (core/NumberText.h) is read by it, exactly as always. A text that is
// no number but a formula of constants ("2*pi", "pi/2", "360/7", "-k") is
// its value, with the user's constants K, N and T as the settings hold them;
// a comma is no point here, as it is none for the number rule. Any other
// text, and a formula of constants whose evaluation stops ("1/0"), is read
// by the number rule: as 0.
#pragma once

#include "view/DrawSettings.h"

#include <string>
#include <string_view>

struct NumericReading {
    enum class Kind {
        Number,     // a number by the number rule
        Expression, // a formula of constants with a value
        Fault,      // a formula of constants whose evaluation stops
        NoNumber,   // anything else
    };
    Kind kind = Kind::Number;
    double value = 0.0; // what the pass reads
    // Fault: the evaluator's message, and its English gloss where it has one
    // ("Dělení nulou (division by a value below 1e-15)").
    std::string fault;
};

// A number beyond the range of a double raises the overflow fault, as the
// number rule does; a formula of constants never raises one.
NumericReading ReadNumericInput(std::string_view text, const DrawSettings& settings);

// The value alone.
double NumericInputValue(std::string_view text, const DrawSettings& settings);
