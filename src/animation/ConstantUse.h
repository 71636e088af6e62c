// Which of the user's constants K, N and T the formulas read: a sweep of a
// constant no formula reads draws the same frame over and over.
#pragma once

#include "surfacefiles/UserConstants.h"
#include "view/PassInputs.h"

// Whether one of the three formulas reads the constant; a formula that does
// not compile reads nothing.
bool FormulasRead(const PassInputs& inputs, const UserConstant& constant);

// The constant an animation proposes to vary: T, else K, else N, the first
// the formulas read; null when they read none (then the eye orbits).
const UserConstant* ConstantToAnimate(const PassInputs& inputs);
