// Readable token strings and programs, and linpersp-render --explain.
#include "RenderTestSupport.h"
#include "formula/Formula.h"
#include "reports/FormulaExplain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <string>
#include <vector>

namespace {

using namespace render_test;

// The two readable forms of one formula. For a formula that does not compile, program holds
// "message: " and the compiler's text instead, so one column of the table covers both outcomes.
struct Readable {
    std::string tokens;
    std::string program;
};

// The token string and the program are made independently: CompileFormula gets the original text,
// not the tokens. The result of NormalizeFormula is not looked at, so tokens can be compared even
// for a formula that is refused, as with ")x(", which gives ") X (". An empty message is the sign
// that compiling succeeded.
Readable Explained(const char* formula) {
    Readable r;
    std::string tokens;
    NormalizeFormula(formula, tokens);
    r.tokens = TokenStringText(tokens);
    TFormulaProgram program;
    std::string message;
    CompileFormula(formula, message, program);
    r.program = message.empty() ? ProgramText(program) : "message: " + message;
    return r;
}

TEST(FormulaText, TokenStringsAndProgramsAsTheEngineMakesThem) {
    // Programs are in postfix order, with operands before their operator, which makes precedence
    // visible. "-2^2" becomes "2 2 ^ NEG", so the power comes first and the value is -4, while
    // "-2+3" negates before it adds. "2^3^2" becomes "2 3 ^ 2 ^", which groups from the left: 8^2
    // = 64, not 2^9.
    const struct {
        const char* formula;
        const char* tokens;
        const char* program;
    } cases[] = {
        // The three formulas the program starts with.
        {"sin(r)*(4+2*cos(s))", "SIN ( R ) * ( 4 + 2 * COS ( S ) )", "R SIN 4 2 S COS * + *"},
        {"cos(r)*(4+2*cos(s))", "COS ( R ) * ( 4 + 2 * COS ( S ) )", "R COS 4 2 S COS * + *"},
        {"2*sin(s)", "2 * SIN ( S )", "2 S SIN *"},
        // Unary minus, precedence and associativity.
        {"-2^2", "NEG 2 ^ 2", "2 2 ^ NEG"},
        {"-2+3", "NEG 2 + 3", "2 NEG 3 +"},
        {"2^3^2", "2 ^ 3 ^ 2", "2 3 ^ 2 ^"},
        {"2*(-x)", "2 * ( NEG X )", "2 X NEG *"},
        {"(+x)", "( X )", "X"},
        // Numbers: as typed in the token string, shortest exact form in the program.
        {"2,5*pi", "2.5 * PI", "2.5 3.141592653589793 *"},
        {"0.1+007", "0.1 + 007", "0.1 7 +"},
        {"1/3", "1 / 3", "1 3 /"},
        {"123456789012345678", "123456789012345678", "123456789012345680"},
        // Every function by its name, every variable by its letter.
        {"abs(k)+sqr(n)+sqrt(t)+exp(x)+ln(y)+tan(z)",
         "ABS ( K ) + SQR ( N ) + SQRT ( T ) + EXP ( X ) + LN ( Y ) + TAN ( Z )",
         "K ABS N SQR + T SQRT + X EXP + Y LN + Z TAN +"},
        {"arctan(r)*arcsin(s)/arccos(r)-fa(5)",
         "ARCTAN ( R ) * ARCSIN ( S ) / ARCCOS ( R ) - FA ( 5 )",
         "R ARCTAN S ARCSIN * R ARCCOS / 5 FA -"},
        // What compiles although it cannot be evaluated.
        {"2x", "2 X", "2 X"},
        {"1+", "1 +", "1 +"},
        // The compiler's own messages.
        {"1.2.3", "1.2.3", "message: Chybne cislo"},
        {")x(", ") X (", "message: Chybny vyraz"},
        {"+", "", "message: Chybny vyraz"},
    };
    for (const auto& c : cases) {
        // Names the formula in every failure message of this round, since all cases share the same
        // two checks.
        SCOPED_TRACE(c.formula);
        const Readable r = Explained(c.formula);
        EXPECT_EQ(r.tokens, c.tokens);
        EXPECT_EQ(r.program, c.program);
    }
}

TEST(FormulaText, EveryCodeByteHasItsOwnName) {
    // Each name is stored with a space on both sides and searched for in that form. Otherwise SIN
    // would be found inside ARCSIN and be taken for a duplicate.
    std::string seen;
    // The range includes both ends. A code added within it without a name stops the test here,
    // before the null pointer could be made into a string.
    for (int code = FormulaCode::Negate; code <= FormulaCode::LastFunction; ++code) {
        const char* name = FormulaCodeName(static_cast<std::uint8_t>(code));
        ASSERT_NE(name, nullptr) << code;
        EXPECT_EQ(seen.find(std::string(" ") + name + " "), std::string::npos) << name;
        seen += std::string(" ") + name + " ";
    }
    // The codes just below and just above the range have no name, and neither has an operator
    // character such as '*'. Null is the answer for each of them.
    EXPECT_EQ(FormulaCodeName(FormulaCode::Negate - 1), nullptr);
    EXPECT_EQ(FormulaCodeName(FormulaCode::LastFunction + 1), nullptr);
    EXPECT_EQ(FormulaCodeName('*'), nullptr);
}

TEST(FormulaText, ProgramNumbersReadBackExactly) {
    TFormulaProgram program;
    // The values are chosen to be hard to print: 0.1 and 1/3 have no finite binary form,
    // 1.7976931348623157e308 is the largest finite double, and -0.0 differs from 0.0 only in its
    // sign bit.
    const double values[] = {0.1, 1.0 / 3, 2.5e-300, 1.7976931348623157e308, -0.0, 6.02e23};
    int i = 0;
    // The program is put together by hand, without the compiler, because a formula could not
    // supply all these values: its numbers take no exponent. Each '$' item carries a number, and
    // the '%' item after the last one closes the program.
    for (const double v : values)
        program[i++] = TFormulaItem{'$', v};
    program[i] = TFormulaItem{'%', 0.0};
    const std::string text = ProgramText(program);
    const char* p = text.data();
    for (const double v : values) {
        double back = 0;
        const auto res = std::from_chars(p, text.data() + text.size(), back);
        ASSERT_EQ(res.ec, std::errc()) << text;
        // The bits are compared because == treats -0.0 and 0.0 as equal, and a lost sign would go
        // unnoticed.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(v)) << text;
        // Steps over the one space between numbers. The comparison adds 1 while text is left and 0
        // at its end, so p never passes the end.
        p = res.ptr + (res.ptr < text.data() + text.size());
    }
}

class ExplainCommand : public RenderTest {};

TEST_F(ExplainCommand, DefaultFormulasAndAFinishedPass) {
    const Outcome o = RenderArgs({"--explain"});
    EXPECT_EQ(o.status, 0) << o.err;
    // The full output is fixed here: three lines for each of the three formulas, then one line on
    // how the pass ended.
    EXPECT_EQ(o.out, "x(r,s) = sin(r)*(4+2*cos(s))\n"
                     "  tokens:  SIN ( R ) * ( 4 + 2 * COS ( S ) )\n"
                     "  program: R SIN 4 2 S COS * + *\n"
                     "y(r,s) = cos(r)*(4+2*cos(s))\n"
                     "  tokens:  COS ( R ) * ( 4 + 2 * COS ( S ) )\n"
                     "  program: R COS 4 2 S COS * + *\n"
                     "z(r,s) = 2*sin(s)\n"
                     "  tokens:  2 * SIN ( S )\n"
                     "  program: 2 S SIN *\n"
                     "finished: 70 layers, 3195 quads drawn\n");
}

// Without a precision, to_chars gives the shortest text that reads back as the same double, for
// which 32 characters are enough. It writes no terminating zero, so the string is built from the
// start and the returned end.
std::string Shortest(double v) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

TEST_F(ExplainCommand, WhereAndWhyThePassStopped) {
    // Each case stops the pass in a different way. Status 3 goes with a refused formula, an
    // undefined point or a step that is too small, and status 4 with an arithmetic fault, whether
    // it arises in drawing or in compiling.
    const struct {
        const char* name;
        std::vector<std::string> inputs;
        int status;
        const char* contains; // a line of the formulas' part
        const char* last;     // the last line; "@" stands for "r = ..., s = ..." of the pass
        // Most cases have no hint and leave this field out of their braces, which makes it 0.
        int hints = 0;        // lines that say what to write instead
    } cases[] = {
        {"checker rejects y",
         {"--fy=cos(r"},
         3,
         "y(r,s) = cos(r\n  tokens:  rejected\n  error:   Chybny vyraz\n",
         "stopped compiling formula y: Chybny vyraz\n"},
        {"unknown word in x, with what to write instead",
         {"--fx=log(r)"},
         3,
         "x(r,s) = log(r)\n  tokens:  rejected\n  error:   Chybny vyraz\n"
         "  hint:    'log': write ln(...) for the natural logarithm, ln(...)/ln(10) to base 10\n",
         "stopped compiling formula x: Chybny vyraz\n",
         1},
        {"a number with an exponent in z",
         {"--fz=2*1e-3"},
         3,
         "  error:   Chybny vyraz\n"
         "  hint:    '1e-3': write 1*10^(-3); numbers in a formula take no exponent\n",
         "stopped compiling formula z: Chybny vyraz\n",
         1},
        {"compiler rejects z",
         {"--fz=1..2"},
         3,
         "  tokens:  1..2\n  error:   Chybne cislo\n",
         "stopped compiling formula z: Chybne cislo\n"},
        {"x and z rejected: the pass names the first",
         {"--fx=sin", "--fz=)s("},
         3,
         "z(r,s) = )s(\n  tokens:  ) S (\n  error:   Chybny vyraz\n",
         "stopped compiling formula x: Chybny vyraz\n"},
        {"logarithm of 0 in x at the first point",
         {"--fx=ln(r)"},
         3,
         "  program: R LN\n",
         "stopped in formula x at r = 0, s = 3.14: Nepřípustný argument logaritmu\n"},
        {"square root in y past r = 3",
         {"--fy=sqrt(3-r)"},
         3,
         "  program: 3 R - SQRT\n",
         "stopped in formula y at @: Záporný argument odmocniny\n"},
        {"division by zero in z",
         {"--fz=1/(s-3.14)"},
         3,
         "  program: 1 S 3.14 - /\n",
         "stopped in formula z at r = 0, s = 3.14: Dělení nulou\n"},
        {"steps too small",
         {"--r2=0"},
         3,
         "  program: 2 S SIN *\n",
         "stopped: Krok parametru r je nulový nebo příliš malý\n"},
        {"arithmetic fault",
         {"--x1=3", "--x2=3"},
         4,
         "  program: R SIN 4 2 S COS * + *\n",
         "stopped by an arithmetic fault: Floating point division by zero\n"},
        {"number too large to compile",
         {"--fz=1" + std::string(400, '0')},
         4,
         "  error:   Floating point overflow\n",
         "stopped by an arithmetic fault: Floating point overflow\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.inputs;
        args.push_back("--explain");
        const Outcome o = RenderArgs(args);
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_NE(o.out.find(c.contains), std::string::npos) << o.out;

        std::string last = c.last;
        // The root of 3-r fails at the first mesh point past r = 3, whose exact value comes from
        // the stepping. Rather than fix its digits in the table, the same arguments are run in
        // this process and r and s are taken from that pass.
        if (const std::size_t at = last.find('@'); at != std::string::npos) {
            InProcessPass pass;
            CountingHost host;
            RunInProcess(args, pass, host);
            // If the pass had stopped elsewhere, its r and s would not belong to the expected
            // text, so the formula is checked before they are used.
            ASSERT_EQ(pass.result.formula, 'y');
            last.replace(at, 1,
                         "r = " + Shortest(pass.result.r) + ", s = " + Shortest(pass.result.s));
        }
        // The sizes are unsigned, so an output shorter than the expected line would make the
        // subtraction below wrap around.
        ASSERT_GE(o.out.size(), last.size());
        EXPECT_EQ(o.out.substr(o.out.size() - last.size()), last) << o.out;
        // Three formulas, each with its token string line, then the outcome.
        EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 10 + c.hints) << o.out;
    }
}

TEST_F(ExplainCommand, ComesBeforeTheJsonLine) {
    // ln(r) fails at r = 0, the first point, so the run has both an explanation of the stop and a
    // JSON error to put in order.
    const Outcome o = RenderArgs({"--explain", "--json", "--fx=ln(r)"});
    EXPECT_EQ(o.status, 3);
    const std::size_t stopped = o.out.find("stopped in formula x");
    const std::size_t json = o.out.find("{\"outcome\": \"error\"");
    // Both texts must be found before their positions are compared. A missing one would be npos,
    // the largest value, and a missing JSON line would pass the check on the order.
    ASSERT_NE(stopped, std::string::npos);
    ASSERT_NE(json, std::string::npos);
    EXPECT_LT(stopped, json);
    EXPECT_EQ(o.out.back(), '\n');
}

} // namespace
