// The formula engine: compile a typed formula once, evaluate it many times.
//
//   TFormulaProgram program;
//   std::string message;
//   CompileFormula("sin(r)*(4+2*cos(s))", message, program);
//   if (message.empty()) {
//       TFormulaVariables vars;
//       vars.R = 1.0; vars.S = 2.0;
//       double z = EvalFormula(program, vars, message);
//   }
//
// Errors are message texts (empty means success); arithmetic faults that the
// domain checks do not cover raise FloatFault.
#pragma once

#include "core/Messages.h"
#include "formula/FormulaProgram.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Values of the formula letters at the moment of an evaluation.
struct TFormulaVariables {
    double K = 0.0;
    double N = 0.0;
    double R = 0.0;
    double S = 0.0;
    double T = 0.0;
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

// Checks a formula and translates it into its token string; a rejected
// formula yields the message "Chybny vyraz" in place of the token string.
void NormalizeFormula(std::string formula, std::string& result);

// Reads the item at a 1-based position of a token string. False, with nothing
// written, past the last byte. A number writes value, kind ('$', or '#' when
// it holds more than one point) and length; any other item only its kind.
bool ScanItem(std::string_view tokens, std::int32_t position, double& value, std::uint8_t& kind,
              std::int32_t& length);

// Compiles a formula into a postfix program. The message is empty on success;
// on failure it is "Chybny vyraz" or "Chybne cislo" and the program is left
// as it was. A formula whose token string is empty ("" or "+") is malformed.
void CompileFormula(std::string_view formula, std::string& message, TFormulaProgram& program);

// Evaluates a program for the given variables. On entry a compiler message
// leaves everything as it is and returns 0; any other message is cleared.
// No allocation: the value stack is a fixed array.
double EvalFormula(const TFormulaProgram& program, const TFormulaVariables& variables,
                   std::string& message);

// x to the integer power n by |n| rounded multiplications; 1 / product for n < 0.
double IntPower(std::int32_t n, double x);

// n! as the product 1 * 2 * ... * n in doubles, multiplied in ascending order
// and rounded after each step: exact up to 22!, 1 for n <= 1, and the
// overflow fault from 171 on.
double Factorial(std::int32_t n);
