// The command-line options of the user's constants and of animations:
//
//     --k V, --n V, --t V          the value of a constant (both programs)
//     --animate NAME=FROM:TO:FRAMES, --orbit DEGREES:FRAMES, --fps N
//                                  an animation (linpersp-render only)
#pragma once

#include "animation/Animation.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

struct ConstantOptions {
    // The values given, by row of kUserConstants.
    std::array<std::optional<double>, kUserConstantCount> values;
    std::optional<AnimationSweep> sweep; // --animate or --orbit
    int fps = 0;                         // --fps, 0 when not given
};

// One of the options above ("--k", "--animate", ...); each takes a value.
bool IsConstantOption(std::string_view name);
// The options above that only the renderer takes.
bool IsAnimationOption(std::string_view name);

// Reads an option's value into options. On a bad value returns false and
// sets error to a one-line reason.
bool ReadConstantOption(std::string_view name, const std::string& value, ConstantOptions& options,
                        std::string& error);

// Lays the values given over the settings (of a surface file, or the
// initial ones).
void ApplyConstantOptions(const ConstantOptions& options, DrawSettings& settings);

// The lines of --help: the constants among the inputs, and the animation.
std::string ConstantOptionsUsage();
std::string AnimationOptionsUsage();
