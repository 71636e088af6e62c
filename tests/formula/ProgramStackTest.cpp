/*
 * Compares the verdict of CheckProgramStack, reached without computing, with what EvalFormula does
 * on the same compiled program. A second test pins the item number and wording of two faults, one
 * in a compiled formula and one in a program built by hand.
 */
#include "formula/ProgramStack.h"

#include "formula/Formula.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ProgramStack, FindsExactlyTheCompiledFormulasWhoseEvaluationCanNeverGiveAValue) {
    struct Case {
        const char* formula;
        bool fits;
    };
    const Case cases[] = {
        {"2r", false},
        {"2r+s", false},
        {"r2", false},
        {"sin(r)2", false},
        {"2*r", true},
        {"-r", true},
        {"sin(r)*(4+2*cos(s))", true},
        {"r^2^s", true},
        {"((r))", true},
        {"2-(-(3))", true},
        {"abs(r)/sqrt(s+1)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        TFormulaProgram program;
        std::string message;
        CompileFormula(c.formula, message, program);
        // Even "2r" compiles without a message, so the missing operator shows only in the stack
        // check and the evaluation.
        ASSERT_EQ(message, "");
        const ProgramStackFault fault = CheckProgramStack(program);
        EXPECT_EQ(fault.item == 0, c.fits);
        EXPECT_EQ(fault.reason.empty(), c.fits);
        // The evaluator agrees: such a formula always ends in its message.
        TFormulaVariables vars;
        // With these values the fitting formulas stay computable: sqrt(s+1) takes the root of 2.5,
        // and the power has a positive base.
        vars.R = 0.5;
        vars.S = 1.5;
        EvalFormula(program, vars, message);
        EXPECT_EQ(message == FormulaMessage::BadExpressionEval, !c.fits);
    }
}

TEST(ProgramStack, NamesWhatIsWrong) {
    TFormulaProgram program;
    std::string message;
    CompileFormula("2r", message, program);
    ASSERT_EQ(message, "");
    const ProgramStackFault fault = CheckProgramStack(program);
    EXPECT_EQ(fault.item, 3); // the end, after 2 and r
    EXPECT_EQ(fault.reason, "2 values without an operator between them");

    // A hand-made program: an operator with one operand.
    TFormulaProgram bare{};
    bare[0] = {'R', 0.0};
    bare[1] = {'+', 0.0};
    bare[2] = {'%', 0.0};
    // Items count from 1, since 0 means no fault: R is item 1 and the + that lacks an operand is
    // item 2.
    EXPECT_EQ(CheckProgramStack(bare).item, 2);
    EXPECT_EQ(CheckProgramStack(bare).reason, "an operator without its two operands");
}

} // namespace
