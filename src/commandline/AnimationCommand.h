// linpersp-render --animate and --orbit: the frames drawn to a folder or a
// GIF, with progress on a terminal, and the renderer's exit statuses.
#pragma once

#include "commandline/RenderOptions.h"

// Whether the command line asks for an animation (--animate, --orbit or
// --fps).
bool AsksForAnimation(const RenderOptions& options);

// Draws the animation the options ask for and returns the exit status:
// 0 when every frame is complete, 3 when some frame's pass stopped at an
// error, 4 when one ended at an arithmetic fault (every frame is written as
// its pass left it), 2 for a bad command line, 1 when a frame cannot be
// written (drawing stops there).
int RunAnimationCommand(const RenderOptions& options);
