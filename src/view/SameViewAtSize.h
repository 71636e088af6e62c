// The same view at another size: the picture window grows or shrinks around
// its centre, each axis keeping its pixels per unit, so that the surface
// stays where it was and as large as it was, and only the margin around it
// changes. Save Picture at Size and Fit picture to window size the picture
// this way.
#pragma once

#include "view/PassInputs.h"

#include <optional>

// The inputs with the bounds x1, x2, y1 and y2 for a picture of toWidth x
// toHeight pixels that shows what a picture of fromWidth x fromHeight shows
// with the inputs' bounds. The new bounds are the shortest texts that read
// back to their values. The inputs as they are when the sizes are equal;
// nothing when a size is not positive, a bound is no valid number, or a new
// bound is not finite.
std::optional<PassInputs> SameViewAtSize(const PassInputs& inputs, int fromWidth, int fromHeight,
                                         int toWidth, int toHeight);
