/*
 * Holds the glosses and the messages they explain to a one-to-one match. KnownMessages gathers the
 * messages from their own constants and from FloatFaultText; the first test looks each up through
 * MessageGloss, then goes through kGlossedMessages in the other direction. The second test feeds
 * in texts that must find no gloss.
 */
#include "core/FloatFault.h"
#include "core/Messages.h"
#include "view/DrawingPass.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Every message a user can be shown, from where each is defined.
std::vector<std::string_view> KnownMessages() {
    using namespace FormulaMessage;
    // The list is kept by hand: a row added to kGlossedMessages without its message here fails the
    // size comparison below.
    return {
        BadExpression,
        BadNumber,
        BadExpressionEval,
        DivisionByZero,
        BadPowerBase,
        BadLogArgument,
        UndefinedTangent,
        NegativeSqrtArgument,
        BadArcSinArgument,
        BadArcCosArgument,
        BadFactorialArgument,
        PassMessage::RStepTooSmall,
        PassMessage::SStepTooSmall,
        PassMessage::RLimitsReversed,
        PassMessage::DepthStepTooSmall,
        FloatFaultText(FloatFaultKind::DivisionByZero),
        FloatFaultText(FloatFaultKind::Overflow),
        FloatFaultText(FloatFaultKind::InvalidOperation),
    };
}

TEST(MessageGloss, EveryMessageHasAGlossOfItsOwn) {
    std::set<std::string_view> glosses;
    for (const std::string_view message : KnownMessages()) {
        const std::string_view gloss = MessageGloss(message);
        EXPECT_FALSE(gloss.empty()) << message;
        // insert gives false for a gloss already in the set, so two messages sharing one fail.
        EXPECT_TRUE(glosses.insert(gloss).second) << message << ": " << gloss;
    }
    EXPECT_EQ(MessageGloss(FormulaMessage::BadLogArgument), "logarithm of a value ≤ 0");
    // Every row of the table is found by its text.
    EXPECT_EQ(std::size(kGlossedMessages), KnownMessages().size());
    for (const GlossedMessage& row : kGlossedMessages)
        EXPECT_EQ(MessageGloss(row.text), row.gloss) << row.text;
}

TEST(MessageGloss, NoneForOtherTexts) {
    // The two texts of a malformed formula differ in their accents only.
    EXPECT_NE(MessageGloss("Chybny vyraz"), MessageGloss("Chybný výraz"));
    // Near misses: a trailing blank, a small first letter or only the start of "Floating point
    // overflow" must not match.
    for (const std::string_view text :
         {"", "Chybny vyraz ", "chybny vyraz", "malformed formula", "Floating point"}) {
        EXPECT_EQ(MessageGloss(text), "") << text;
    }
}

} // namespace
