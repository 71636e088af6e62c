/*
 * Pins down how typed text becomes a double and how a double becomes text: which spellings count
 * as numbers, how they round, and where a FloatFault is raised. Validity and value are asked for
 * separately, since ReadNumber returns 0 for a text that IsValidNumber refuses and throws only on
 * overflow. The checked rounding and division are held to the kinds and messages of the same fault
 * type. The tests stand alone, but the last one changes the locale of the whole process and must
 * set it back.
 */
#include "core/NumberText.h"
#include "core/FloatFault.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace {

// The value is compared even when valid is false, so a refused text has to list 0.0.
struct ReadCase {
    const char* text;
    bool valid;
    double value;
};

// Digits may be missing around the point or before the exponent ("." and "E5" read as 0), but not
// after an "e" or a lone sign. Leading spaces pass; a leading tab or a trailing space does not.
// The comparison is by ==, so "-0" would match either zero.
const ReadCase kReadCases[] = {
    {" 2", true, 2.0},     {"2.5e-1", true, 0.25}, {"-.5", true, -0.5},      {"6.28", true, 6.28},
    {".", true, 0.0},      {"E5", true, 0.0},      {"5.", true, 5.0},        {"+3", true, 3.0},
    {"   -7", true, -7.0}, {"1E+2", true, 100.0},  {"0.0125", true, 0.0125}, {"-0", true, 0.0},
    {"1e-400", true, 0.0}, {"abc", false, 0.0},    {"1.5x", false, 0.0},     {"1,5", false, 0.0},
    {"1e", false, 0.0},    {"", false, 0.0},       {"-", false, 0.0},        {"2 ", false, 0.0},
    {" ", false, 0.0},     {"1.2.3", false, 0.0},  {"--1", false, 0.0},      {"1e+", false, 0.0},
    {"\t2", false, 0.0},
};

TEST(NumberRule, ReadsEveryCase) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsValidNumber(c.text), c.valid);
        EXPECT_EQ(ReadNumber(c.text), c.value);
    }
}

TEST(NumberRule, RoundsCorrectlyAndKeepsManyDigits) {
    // 0.1 has no exact binary form: the nearest double is expected.
    EXPECT_EQ(ReadNumber("0.1"), 0.1);
    // The 300 ones alone come to about 1.11e299; the exponent brings them back to 1.11.
    EXPECT_EQ(ReadNumber(std::string(300, '1') + "e-299"), 1.11111111111111111111111111);
    EXPECT_EQ(ReadNumber("1." + std::string(400, '0') + "1"), 1.0);
    // The digits alone are 1e-401, which as a double is already 0, so the exponent must be taken
    // into account before converting: -401 + 405 gives 1e4.
    EXPECT_EQ(ReadNumber("0." + std::string(400, '0') + "1e405"), 1e4);
    EXPECT_EQ(ReadNumber("1e0000000000000000000000001"), 10.0);
}

TEST(NumberRule, OverflowRaisesTheFault) {
    // The third exponent does not fit in 64 bits either, and must still count as huge rather than
    // wrap around.
    for (const char* text : {"1e400", "-1e309", "1e99999999999999999999", "2e308"}) {
        SCOPED_TRACE(text);
        try {
            ReadNumber(text);
            FAIL() << "no fault";
        } catch (const FloatFault& fault) {
            EXPECT_EQ(fault.Kind(), FloatFaultKind::Overflow);
            EXPECT_STREQ(fault.what(), "Floating point overflow");
        }
    }
    // The largest finite double is still read; a zero stays zero under any exponent, and underflow
    // gives 0 without a fault.
    EXPECT_EQ(ReadNumber("1.7976931348623157e308"), 1.7976931348623157e308);
    EXPECT_EQ(ReadNumber("0e99999"), 0.0);
    EXPECT_EQ(ReadNumber("1e-99999999999999999999"), 0.0);
}

TEST(NumberRule, DecimalRunsOfTheFormulaReader) {
    EXPECT_EQ(DecimalToDouble("2.5"), 2.5);
    EXPECT_EQ(DecimalToDouble("007"), 7.0);
    EXPECT_EQ(DecimalToDouble("0.000"), 0.0);
    EXPECT_THROW(DecimalToDouble("1" + std::string(400, '0')), FloatFault);
}

TEST(TwoDecimalFormat, PadsToFourAndRounds) {
    // The double nearest to 0.005 lies slightly above it, hence 0.01.
    const std::pair<double, const char*> cases[] = {
        {7.5, "7.50"},     {10.5, "10.50"}, {-6.5, "-6.50"},       {0.0, "0.00"},
        {1.0 / 3, "0.33"}, {2.0, "2.00"},   {-123.456, "-123.46"}, {0.005, "0.01"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FormatTwoDecimals(value), text) << value;
}

// Parameter values in messages, --json and --explain: the exact double the
// pass evaluated at, so that it can be typed in to repeat it.
TEST(ShortestText, ReadsBackToTheSameDouble) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},        {3.14, "3.14"},
        {-0.5, "-0.5"},    {0.1 + 0.2, "0.30000000000000004"},
        {1e300, "1e+300"}, {-2.2250738585072014e-308, "-2.2250738585072014e-308"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortestText(c.value), c.text);
        // The text must also keep to the syntax ReadNumber accepts, such as the "e+300" form.
        EXPECT_EQ(ReadNumber(ShortestText(c.value)), c.value) << c.text;
    }
}

TEST(FloatFaults, ChecksRaiseTheirKinds) {
    // Halves go to the even neighbour: 2.5 to 2, but 3.5 to 4.
    EXPECT_EQ(RoundToInt32(2.5), 2);
    EXPECT_EQ(RoundToInt32(3.5), 4);
    EXPECT_EQ(RoundToInt32(-2.5), -2);
    EXPECT_EQ(RoundToInt32(-2147483648.0), -2147483647 - 1);
    EXPECT_EQ(RoundToInt32(2147483647.4), 2147483647);
    // The range applies to the rounded result: 2147483647.4 above still fits, while 2147483647.5
    // rounds to 2147483648 and does not.
    const double outside[] = {2147483647.5, -2147483649.0, INFINITY, NAN};
    for (double v : outside) {
        try {
            RoundToInt32(v);
            FAIL() << v;
        } catch (const FloatFault& f) {
            EXPECT_EQ(f.Kind(), FloatFaultKind::InvalidOperation);
            EXPECT_STREQ(f.what(), "Invalid floating point operation");
        }
    }
    try {
        CheckedDivide(1.0, 0.0);
        FAIL();
    } catch (const FloatFault& f) {
        EXPECT_STREQ(f.what(), "Floating point division by zero");
    }
    try {
        CheckedDivide(0.0, 0.0);
        FAIL();
    } catch (const FloatFault& f) {
        EXPECT_EQ(f.Kind(), FloatFaultKind::InvalidOperation);
    }
    // The divisor is not zero, but the quotient of 1e600 is beyond the double range.
    EXPECT_THROW(CheckedDivide(1e300, 1e-300), FloatFault);
    EXPECT_EQ(CheckedDivide(1.0, 4.0), 0.25);
}

// The numbers the user types never depend on the process locale.
TEST(NumberRule, IndependentOfTheLocale) {
    const char* commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "cs_CZ.UTF-8", "fr_FR.UTF-8"};
    const char* chosen = nullptr;
    for (const char* name : commaLocales)
        if (std::setlocale(LC_ALL, name)) {
            chosen = name;
            break;
        }
    if (!chosen)
        FAIL() << "no locale with a decimal comma is installed (scripts/setup makes de_DE.UTF-8)";
    // Without a real decimal comma in force, the checks below would prove nothing.
    EXPECT_EQ(*std::localeconv()->decimal_point, ',');
    EXPECT_EQ(ReadNumber("2.5e-1"), 0.25);
    EXPECT_EQ(ReadNumber("6.28"), 6.28);
    EXPECT_FALSE(IsValidNumber("1,5"));
    EXPECT_EQ(FormatTwoDecimals(7.5), "7.50");
    EXPECT_EQ(FormatTwoDecimals(-6.5), "-6.50");
    // The locale belongs to the process, so later tests would otherwise run with the comma.
    std::setlocale(LC_ALL, "C");
}

} // namespace
