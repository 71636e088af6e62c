// What to write instead of a word or sign the formula language does not know.
#include "formula/FormulaHints.h"
#include "formula/Formula.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

TEST(FormulaHints, NameWhatWasWrittenAndWhatToWriteInstead) {
    struct Case {
        const char* formula;
        const char* hint; // "" for none
    };
    const Case cases[] = {
        {"log(r)", "'log': write ln(...) for the natural logarithm, ln(...)/ln(10) to base 10"},
        {"2*LOG(r)", "'LOG': write ln(...) for the natural logarithm, ln(...)/ln(10) to base 10"},
        {"log10(r)", "'log': write ln(...) for the natural logarithm, ln(...)/ln(10) to base 10"},
        {"atan(r)", "'atan': write arctan(...)"},
        {"atan2(r)", "'atan': write arctan(...)"},
        {"acos(s)", "'acos': write arccos(...)"},
        {"tg(r)", "'tg': write tan(...)"},
        {"cosh(s)", "'cosh': write (exp(x)+exp(-x))/2 for cosh(x)"},
        {"r*tanh(s)", "'tanh': write (exp(x)-exp(-x))/(exp(x)+exp(-x)) for tanh(x)"},
        {"pow(r,2)", "'pow': write x^y for x to the power y"},
        {"1e-3*r", "'1e-3': write 1*10^(-3); numbers in a formula take no exponent"},
        {"2.5E6+r", "'2.5E6': write 2.5*10^6; numbers in a formula take no exponent"},
        {"e^r", "'e': write exp(1) for the number e, exp(x) for e to the power x"},
        {"2e", "'e': write exp(1) for the number e, exp(x) for e to the power x"},
        {"sin(u)", "'u': the parameters are r and s: write r for u"},
        {"2 * r", "' ': write the formula without blanks"},
        {"[r+1]*2", "'[': write ( and ) for every bracket"},
        {"2\xC3\x97r", "'\xC3\x97': write * for a product"},
        {"2*-3", "'*-': put the negative value in parentheses, as in 2*(-3) or r^(-2)"},
        {"r^-2", "'^-': put the negative value in parentheses, as in 2*(-3) or r^(-2)"},
        {"2/+3", "'/+': leave the + out, as in 2*3"},
        {"r**2", "'**': write ^ for a power, as in r^2"},
        // The first fault decides: the blank comes before the word.
        {"2 *log(r)", "' ': write the formula without blanks"},
        // Faults no row names, and formulas that compile.
        {"cos(r", ""},
        {"sin", ""},
        {"2*/3", ""},
        {"1.2.3", ""},
        {"", ""},
        {"sin(r)*(4+2*cos(s))", ""},
        {"ln(r)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(FormulaHintFor(c.formula), c.hint);
    }
}

// A hint never stands in for a name the language knows: no word of the
// table is a function, a variable or pi, and none compiles as a formula.
TEST(FormulaHints, NoWordOfTheTableIsKnownToTheLanguage) {
    for (const FormulaHint& row : kFormulaHints) {
        if (row.match != HintMatch::Word) continue;
        SCOPED_TRACE(std::string(row.written));
        std::string upper(row.written);
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(FindFormulaFunction(upper), nullptr);
        EXPECT_NE(upper, kPiName);
        EXPECT_FALSE(upper.size() == 1 && IsVariableLetter(upper[0]));
        std::string message;
        TFormulaProgram program;
        CompileFormula(std::string(row.written) + "(r)", message, program);
        EXPECT_FALSE(message.empty());
        EXPECT_FALSE(FormulaHintFor(std::string(row.written) + "(r)").empty());
    }
}

} // namespace
