// Constants shared by the geometry and the formula engine.
#pragma once

// The double nearest to pi, bit pattern 0x400921FB54442D18: the constant PI
// of the formulas and the factor of every conversion from degrees.
inline constexpr double kPi = 3.141592653589793;
