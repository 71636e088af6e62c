// How the numeric inputs are read: numbers by the number rule, exactly as
// always; formulas of constants by their value; anything else as 0.
#include "view/NumericInput.h"
#include "core/FloatFault.h"
#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Kind = NumericReading::Kind;

TEST(NumericInput, NumbersFormulasOfConstantsAndOtherTexts) {
    DrawSettings settings;
    settings.k.value = 3;
    settings.t.value = 0.5;
    const double pi = 3.141592653589793;
    struct Case {
        const char* text;
        Kind kind;
        double value;
        const char* fault; // Kind::Fault only
    };
    const Case cases[] = {
        // Numbers, by the number rule and nothing else.
        {"6.28", Kind::Number, 6.28, ""},
        {" -.5", Kind::Number, -0.5, ""},
        {"1e-3", Kind::Number, 0.001, ""},
        {"E5", Kind::Number, 0.0, ""},
        {"0.1", Kind::Number, 0.1, ""},
        // Formulas of constants.
        {"2*pi", Kind::Expression, 2 * pi, ""},
        {"pi/2", Kind::Expression, pi / 2, ""},
        {"-pi", Kind::Expression, -pi, ""},
        {"360/7", Kind::Expression, 360.0 / 7, ""},
        {"PI*(1+1)", Kind::Expression, 2 * pi, ""},
        {"k*pi", Kind::Expression, 3 * pi, ""},
        {"t*2", Kind::Expression, 1.0, ""},
        {"n", Kind::Expression, 0.0, ""},
        {"sqr(k)", Kind::Expression, 9.0, ""},
        // Neither: read as 0, as the number rule reads them.
        {"abc", Kind::NoNumber, 0.0, ""},
        {"", Kind::NoNumber, 0.0, ""},
        {"2 *pi", Kind::NoNumber, 0.0, ""},
        {"2*pi ", Kind::NoNumber, 0.0, ""},
        {"r*2", Kind::NoNumber, 0.0, ""}, // the parameters and x, y, z are no constants
        {"x", Kind::NoNumber, 0.0, ""},
        {"2pi", Kind::NoNumber, 0.0, ""}, // compiles, but never gives a value
        {"1,5", Kind::NoNumber, 0.0, ""}, // a comma is no point here
        {"2,5*pi", Kind::NoNumber, 0.0, ""},
        {"6.28.1", Kind::NoNumber, 0.0, ""},
        {"(", Kind::NoNumber, 0.0, ""},
        // Formulas of constants without a value: read as 0, with the reason.
        {"1/0", Kind::Fault, 0.0, "Dělení nulou (division by a value below 1e-15)"},
        {"ln(n)", Kind::Fault, 0.0, "Nepřípustný argument logaritmu (logarithm of a value ≤ 0)"},
        {"10^400", Kind::Fault, 0.0,
         "Floating point overflow (result beyond the range of a double (about 1.8e308))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const NumericReading reading = ReadNumericInput(c.text, settings);
        EXPECT_EQ(reading.kind, c.kind);
        // Bit for bit: a number is what the number rule reads.
        EXPECT_EQ(ShortestText(reading.value), ShortestText(c.value));
        if (c.kind == Kind::Number) {
            EXPECT_EQ(ShortestText(reading.value), ShortestText(ReadNumber(c.text)));
        }
        EXPECT_EQ(reading.fault, c.fault);
        EXPECT_EQ(ShortestText(NumericInputValue(c.text, settings)), ShortestText(reading.value));
    }
}

TEST(NumericInput, ANumberBeyondADoubleFaultsAsAlwaysAndAFormulaNever) {
    const DrawSettings settings;
    EXPECT_THROW(ReadNumericInput("1e400", settings), FloatFault);
    EXPECT_EQ(ReadNumericInput("10^400", settings).kind, Kind::Fault);
    EXPECT_EQ(ReadNumericInput("9^9^9^9", settings).kind, Kind::Fault);
}

} // namespace
