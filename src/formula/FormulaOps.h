// What each item of a compiled program does, by its tag: the evaluator's
// dispatch and the stack check read the same table.
#pragma once

#include "formula/FormulaFunctions.h"

#include <array>

// The operation of every tag; a tag that no compiled program holds is BadTag.
inline constexpr std::array<FormulaOp, 256> kFormulaOpOfTag = [] {
    std::array<FormulaOp, 256> op{};
    op.fill(FormulaOp::BadTag);
    op['%'] = FormulaOp::End;
    op['$'] = FormulaOp::Constant;
    op['K'] = FormulaOp::VarK;
    op['N'] = FormulaOp::VarN;
    op['R'] = FormulaOp::VarR;
    op['S'] = FormulaOp::VarS;
    op['T'] = FormulaOp::VarT;
    op['X'] = FormulaOp::VarX;
    op['Y'] = FormulaOp::VarY;
    op['Z'] = FormulaOp::VarZ;
    op['+'] = FormulaOp::Add;
    op['-'] = FormulaOp::Subtract;
    op['*'] = FormulaOp::Multiply;
    op['/'] = FormulaOp::Divide;
    op['^'] = FormulaOp::Power;
    op[kNegation.code] = kNegation.op;
    for (const FormulaFunction& f : kFormulaFunctions)
        op[f.code] = f.op;
    return op;
}();
