#include "formula/Formula.h"

#include "FormulaTestText.h"

#include <gtest/gtest.h>

namespace {

using formula_test::TokenText;

struct TokenRow {
    const char* formula;
    const char* tokens;
};

TEST(NormalizeFormula, TranslatesAcceptedFormulas) {
    const TokenRow rows[] = {
        {"sin(r)*(4+2*cos(s))", "C8 ( R ) * ( 4 + 2 * C9 ( S ) )"},
        {"2,5*x", "2 . 5 * X"},
        {"Sin(X)", "C8 ( X )"},
        {"SIN(x)", "C8 ( X )"},
        // A minus or plus opens the formula or a bracket: negation byte or nothing.
        {"-x^2", "C7 X ^ 2"},
        {"+x", "X"},
        {"(+x)", "( X )"},
        {"(-x)", "( C7 X )"},
        {"x-(-y)", "X - ( C7 Y )"},
        {"2*(-3)", "2 * ( C7 3 )"},
        {"2^(-1)", "2 ^ ( C7 1 )"},
        {"-", "C7"},
        {"+", ""},
        {"", ""},
        // Numbers are copied; bad runs of points are the compiler's business.
        {"0.5", "0 . 5"},
        {"1..2", "1 . . 2"},
        {"1.2,3", "1 . 2 . 3"},
        {"pi", "P"},
        {"2pi", "2 P"},
        // Single letters are variables, S and T included, next to names that start alike.
        {"s*n", "S * N"},
        {"s+r", "S + R"},
        {"k-n-r-s-t-x-y-z", "K - N - R - S - T - X - Y - Z"},
        {"s(1)", "S ( 1 )"},
        {"t*tan(t)", "T * CD ( T )"},
        {"sqr(s)", "CE ( S )"},
        {"sqrt(x)", "CF ( X )"},
        {"sqrt(sqr(s))", "CF ( CE ( S ) )"},
        {"abs(x)", "D0 ( X )"},
        {"arctan(x)", "CC ( X )"},
        {"arcsin(x)", "D1 ( X )"},
        {"arccos(x)", "D2 ( X )"},
        {"exp(k)", "CA ( K )"},
        {"ln(n)", "CB ( N )"},
        {"cos(z)", "C9 ( Z )"},
        {"fa(5)", "D3 ( 5 )"},
        // What the checker leaves to the compiler and the evaluator.
        {")x(", ") X ("},
        {"()", "( )"},
        {"1+", "1 +"},
        {"*2", "* 2"},
        {"2x", "2 X"},
    };
    for (const TokenRow& row : rows) {
        std::string result = "stale";
        NormalizeFormula(row.formula, result);
        EXPECT_EQ(TokenText(result), row.tokens) << "formula: " << row.formula;
    }
}

TEST(NormalizeFormula, RejectsMalformedFormulas) {
    const char* const rows[] = {
        "2*-3",  "2^-1", "-+x",   "1+*2",    "x+)",     // an operator before ) or another operator
        "1e5",   "1E-3", ".5",    "5.",      "sin(x),", // exponents, points at an end
        "sin x", "x;y",  "x\xC8", "\xC8(x)", "\xE1",    // blanks, punctuation, bytes above 127
        "xy",    "sinx", "sin2",  "pie",     "exp",     "sqrtx(1)", // no such word or no "("
        "e",     "p",    "a",     "c",       "f",       "l",        // letters that are no variable
        "b",     "i(x)", "o",     "q",       "pi+bx", // letters that never begin a word
        "(x",    "x)",   "((x)",  "sin(",             // parenthesis counts differ
        "x_1",   "[x]",  "x=1",   "m",       "\t",
    };
    for (const char* formula : rows) {
        std::string result = "stale";
        NormalizeFormula(formula, result);
        EXPECT_EQ(result, FormulaMessage::BadExpression) << "formula: " << formula;
    }
}

} // namespace
