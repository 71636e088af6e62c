// A formula of constants only, such as "2*pi", "pi/2", "360/7" or "k/2",
// compiled and evaluated once: what a numeric input holds when it is no
// number.
#pragma once

#include "formula/Formula.h"

#include <string>
#include <string_view>

struct ConstantExpression {
    enum class Kind {
        None,  // not a formula of constants: it does not compile, can never give
               // a value ("2pi"), or reads r, s, x, y or z
        Value, // a formula of constants with a value
        Fault, // a formula of constants whose evaluation stops ("1/0")
    };
    Kind kind = Kind::None;
    double value = 0.0;  // Value: the formula's value
    std::string message; // Fault: the evaluator's message or the fault's text
};

// Compiles the text and, when it is a formula of constants, evaluates it
// with the constants' values in K, N and T (the other letters are refused).
// Never throws an arithmetic fault: a fault is Kind::Fault.
ConstantExpression EvaluateConstantExpression(std::string_view text,
                                              const TFormulaVariables& constants);
