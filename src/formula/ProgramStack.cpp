/*
 * Walks a compiled program by stack depth alone, computing no values: kFormulaOpOfTag turns each
 * tag into an operation, whose operand count moves the depth until the end item or the first
 * fault.
 */
#include "formula/ProgramStack.h"

#include "formula/FormulaOps.h"

#include <charconv>

namespace {

// The values an operation takes from the stack; -1 for one that pushes.
int Operands(FormulaOp op) {
    switch (op) {
    case FormulaOp::Constant:
    case FormulaOp::VarK:
    case FormulaOp::VarN:
    case FormulaOp::VarR:
    case FormulaOp::VarS:
    case FormulaOp::VarT:
    case FormulaOp::VarX:
    case FormulaOp::VarY:
    case FormulaOp::VarZ: return -1;
    case FormulaOp::Add:
    case FormulaOp::Subtract:
    case FormulaOp::Multiply:
    case FormulaOp::Divide:
    case FormulaOp::Power: return 2;
    // Negation and the functions. End and BadTag would land here too, but CheckProgramStack
    // returns on both before it asks.
    default: return 1;
    }
}

std::string Count(int n) {
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, res.ptr);
}

} // namespace

ProgramStackFault CheckProgramStack(const TFormulaProgram& program) {
    int depth = 0;
    for (int i = 0; i < kFormulaProgramSize; ++i) {
        const FormulaOp op = kFormulaOpOfTag[program[i].Tag];
        if (op == FormulaOp::End) {
            if (depth == 1) return {};
            if (depth == 0) return {i + 1, "no value at all"};
            // For "2r" the items are 2, r and the end, so the depth is 2 and the fault names item
            // 3.
            return {i + 1, Count(depth) + " values without an operator between them"};
        }
        if (op == FormulaOp::BadTag) return {i + 1, "unknown item"};
        const int operands = Operands(op);
        if (operands < 0) {
            ++depth;
            continue;
        }
        if (depth < operands)
            return {i + 1, operands == 2 ? "an operator without its two operands"
                                         : "a function without its operand"};
        // Operands are popped and one result pushed: 2 operands lower the depth by 1, 1 leaves it
        // unchanged. After the first push it therefore never returns to 0.
        depth -= operands - 1;
    }
    return {kFormulaProgramSize, "no end"};
}
