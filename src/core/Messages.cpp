/*
 * Searches the message table row by row for the exact text.
 */
#include "core/Messages.h"

std::string_view MessageGloss(std::string_view message) {
    for (const GlossedMessage& m : kGlossedMessages)
        if (m.text == message) return m.gloss;
    return {};
}
