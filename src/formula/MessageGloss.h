// Short English glosses of the messages the user can be shown: the formula
// engine's, the drawing pass's and the three arithmetic fault texts.
#pragma once

#include <string_view>

// The gloss of a message, such as "logarithm of a value ≤ 0" for
// "Nepřípustný argument logaritmu"; empty for a text that is no known message.
std::string_view MessageGloss(std::string_view message);
