// Which of the user's constants K, N and T the inputs read: a sweep of a
// constant that nothing reads draws the same frame over and over.
#pragma once

#include "surfacefiles/UserConstants.h"
#include "view/PassInputs.h"

// Whether the inputs read the constant: one of the three formulas, or a
// numeric input that is a formula of constants (view/NumericInput.h), such
// as a limit "k*pi". A formula that does not compile reads nothing. In a
// scene, the formulas and limits of every shown surface count, and those of
// the first in any case.
bool InputsRead(const PassInputs& inputs, const UserConstant& constant);

// The constant an animation proposes to vary: T, else K, else N, the first
// the inputs read; null when they read none (then the eye orbits).
const UserConstant* ConstantToAnimate(const PassInputs& inputs);
