// The values a parameter takes over its limits, the same for every way of
// drawing the surface and for the mesh export: the sweep starts at the lower
// limit and adds the step again and again (the values are sums, never
// products of the step) until the value passes the upper limit.
//
// A sweep ends the pass with the parameter's message instead of going on for
// ever or for far too long:
// - a step that does not move the value while it has not passed the upper
//   limit (zero, or too small beside the value);
// - for r, any step that does not make the value grow: the depth layers lie
//   two r steps apart and could never move on. Reversed limits of r have a
//   message of their own; reversed limits of s give one value, and the quads
//   reach one step below it;
// - more values than any mesh density gives (kMostSweepValues): a step
//   rounded to the value's precision moves it by at least two thirds of the
//   step, so only a step that the rounding swallows gets there.
// A value beyond the range of a double raises the overflow fault.
#pragma once

#include "core/Types.h"
#include "view/DrawSettings.h"

#include <cstddef>
#include <vector>

enum class SweepParameter { R, S };

inline constexpr std::size_t kMostSweepValues = 2 * static_cast<std::size_t>(kMaxMeshSteps) + 8;

// One step of a sweep: value becomes value + range.Step. taken is how many
// values the sweep has given, the current one included. Returns null when
// the sweep may go on (it ends once value > range.Hi), or the message that
// ends the pass.
const char* AdvanceSweep(SweepParameter parameter, double& value, const TParamRange& range,
                         std::size_t taken);

// The whole sweep from range.Lo: the values it gives and, last, the one a
// step beyond them, where the last quads' far corners lie. Returns null, or
// the message of the step that ends the pass (values then hold what came
// before it).
const char* SweepValues(SweepParameter parameter, const TParamRange& range,
                        std::vector<double>& values);

// Both sweeps in the order the drawing meets their messages (the first row
// of s, then the steps of r): null, or the first message.
const char* SweepGrid(const TParamRange& r, const TParamRange& s, std::vector<double>& rValues,
                      std::vector<double>& sValues);
