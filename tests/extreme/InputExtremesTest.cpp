// Numeric texts and whole drawing passes at the edges of the double range:
// every one ends with a picture, an error box or an arithmetic fault, and
// each such end is the one these inputs must give.
#include "ExtremeSupport.h"
#include "geometry/FaultTestSupport.h"
#include "view/PassTestSupport.h"

#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace extreme;

struct TextRow {
    std::string text;
    std::optional<double> value; // nullopt: the overflow fault
};

TEST(NumericTextExtremes, ReadOrOverflow) {
    const TextRow rows[] = {
        {"1e400", std::nullopt},
        {"-1e400", std::nullopt},
        {"1e99999999999999999999", std::nullopt},
        {Cat("1", std::string(309, '0')), std::nullopt},
        {std::string(20000, '9'), std::nullopt},
        {"1.797693134862315808e308", std::nullopt},
        {"1.797693134862315807e308", 1.7976931348623157e308},
        {"-1.797693134862315807e308", -1.7976931348623157e308},
        {Cat("1", std::string(308, '0')), 1e308},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"1e-99999999999999999999", 0.0},
        {"0e99999999999999999999", 0.0},
        {"-0", -0.0},
        {"4.9e-324", 4.9406564584124654e-324},
        {"2e-324", 0.0},
        {Cat("0.", std::string(400, '0'), "1"), 0.0},
        {Cat("0.", std::string(399, '0'), "1e400"), 1.0},
        {std::string(300, '0') + "15", 15.0},
        {Cat("15.", std::string(300, '0')), 15.0},
        {Cat("0.", std::string(20000, '3')), 1.0 / 3.0},
        {Cat("  -", std::string(300, '0'), ".5e+0001"), -5.0},
    };
    for (const TextRow& row : rows) {
        SCOPED_TRACE(Shown(row.text));
        if (!row.value) {
            EXPECT_EQ(FaultOf([&] { ReadNumber(row.text); }), FloatFaultKind::Overflow);
            continue;
        }
        double value = 0.0;
        EXPECT_EQ(FaultOf([&] { value = ReadNumber(row.text); }), std::nullopt);
        // Compared by bits, so that -0 and 0 differ.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(*row.value))
            << value;
    }
}

// What a pass leaves in a picture that was all zero before it.
enum class Picture {
    Untouched, // still all zero: the pass never cleared it
    Cleared,   // background only
    Dot,       // background and one black pixel: every point projects to one place
    EdgesOnly, // background and black edges, no face
    Drawn,     // faces and edges
};

struct PassRow {
    const char* name;
    std::vector<std::pair<std::string PassInputs::*, std::string>> texts;
    // The end: a fault, else a message (nullptr for a finished pass).
    std::optional<FloatFaultKind> fault;
    const char* message;
    Picture picture;
    std::int64_t leastLayers = 0;
};

struct PassEnd {
    std::optional<FloatFaultKind> fault;
    PassResult result;
    PassStats stats;
};

PassEnd RunPass(TDraw3D& draw, const PassInputs& inputs, RecordingHost& host) {
    PassEnd end;
    end.fault = FaultOf([&] { end.result = RunDrawingPass(draw, inputs, host, &end.stats); });
    return end;
}

void ExpectPicture(const PixelSurface& s, Picture picture) {
    const ColorCounts c = CountColors(s);
    EXPECT_EQ(c.marker, 0);
    EXPECT_EQ(c.other, 0);
    switch (picture) {
    case Picture::Untouched: EXPECT_EQ(c.edge, 500 * 500); break;
    case Picture::Cleared: EXPECT_EQ(c.background, 500 * 500); break;
    case Picture::Dot:
        EXPECT_EQ(c.background, 500 * 500 - 1);
        EXPECT_EQ(c.edge, 1);
        break;
    case Picture::EdgesOnly:
        EXPECT_GT(c.edge, 0);
        EXPECT_EQ(c.front + c.back, 0);
        break;
    case Picture::Drawn:
        EXPECT_GT(c.edge, 0);
        EXPECT_GT(c.front + c.back, 0);
        break;
    }
}

using In = PassInputs;
constexpr auto kOverflow = FloatFaultKind::Overflow;
constexpr auto kDivision = FloatFaultKind::DivisionByZero;
constexpr auto kInvalid = FloatFaultKind::InvalidOperation;

TEST(PassExtremes, EachEndsAsItMust) {
    using namespace FormulaMessage;
    const std::string longSum = Repeat("1+", 4999) + "1";
    const PassRow rows[] = {
        // Texts beyond the double range fault while the inputs are read,
        // before the picture is cleared.
        {"distance 1e400", {{&In::D, "1e400"}}, kOverflow, nullptr, Picture::Untouched},
        {"left bound -1e400", {{&In::X1, "-1e400"}}, kOverflow, nullptr, Picture::Untouched},
        {"upper limit of r of 400 digits",
         {{&In::R2, std::string(400, '9')}},
         kOverflow,
         nullptr,
         Picture::Untouched},
        // A zero angle, however it is written, and a tiny one, whose axis
        // crossings of the picture plane lie out of range, are views like any
        // other.
        {"alpha -0", {{&In::Alfa, "-0"}}, std::nullopt, nullptr, Picture::Drawn},
        {"beta 1e-400", {{&In::Beta, "1e-400"}}, std::nullopt, nullptr, Picture::Drawn},
        {"beta 1e-300", {{&In::Beta, "1e-300"}}, std::nullopt, nullptr, Picture::Drawn},
        // Huge angles are angles like any other.
        {"alpha 1e300", {{&In::Alfa, "1e300"}}, std::nullopt, nullptr, Picture::Drawn},
        {"alpha -1e300", {{&In::Alfa, "-1e300"}}, std::nullopt, nullptr, Picture::Drawn},
        {"beta 1e300", {{&In::Beta, "1e300"}}, std::nullopt, nullptr, Picture::Drawn},
        // The eye at or next to the origin sees every point in one place.
        {"distance 0", {{&In::D, "0"}}, std::nullopt, nullptr, Picture::Dot},
        {"distance 1e-300", {{&In::D, "1e-300"}}, std::nullopt, nullptr, Picture::Dot},
        {"distance -15", {{&In::D, "-15"}}, std::nullopt, nullptr, Picture::Drawn},
        {"distance 1e10", {{&In::D, "1e10"}}, std::nullopt, nullptr, Picture::Drawn},
        // Further out, the surface is lost against the eye's coordinates in
        // double precision, and every point lands on the same pixel.
        {"distance 1e150", {{&In::D, "1e150"}}, std::nullopt, nullptr, Picture::Dot},
        // From far enough away, squared lengths overflow at the first quad.
        {"distance 1e300", {{&In::D, "1e300"}}, kOverflow, nullptr, Picture::Cleared},
        // The picture window.
        {"x bounds equal", {{&In::X2, "-7"}}, kDivision, nullptr, Picture::Cleared},
        {"y bounds equal", {{&In::Y2, "-6.5"}}, kDivision, nullptr, Picture::Cleared},
        {"both bounds equal",
         {{&In::X1, "1e-400"}, {&In::X2, "0"}, {&In::Y1, "0"}, {&In::Y2, "-0"}},
         kDivision,
         nullptr,
         Picture::Cleared},
        {"y bounds reversed",
         {{&In::Y1, "7.5"}, {&In::Y2, "-6.5"}},
         std::nullopt,
         nullptr,
         Picture::Drawn},
        {"window of 1e-300",
         {{&In::X1, "-1e-300"}, {&In::X2, "1e-300"}, {&In::Y1, "-1e-300"}, {&In::Y2, "1e-300"}},
         kInvalid,
         nullptr,
         Picture::Cleared},
        {"window of 1e300",
         {{&In::X1, "-1e300"}, {&In::X2, "1e300"}, {&In::Y1, "-1e300"}, {&In::Y2, "1e300"}},
         std::nullopt,
         nullptr,
         Picture::Dot},
        // Parameter limits.
        {"r from -1e300 to 1e300",
         {{&In::R1, "-1e300"}, {&In::R2, "1e300"}},
         std::nullopt,
         nullptr,
         Picture::Drawn},
        {"r from -1e308 to 1e308",
         {{&In::R1, "-1e308"}, {&In::R2, "1e308"}},
         kOverflow,
         nullptr,
         Picture::Cleared},
        {"s from -1e300 to 1e300",
         {{&In::S1, "-1e300"}, {&In::S2, "1e300"}},
         std::nullopt,
         nullptr,
         Picture::Drawn},
        {"r limits equal",
         {{&In::R1, "1e-400"}, {&In::R2, "-0"}},
         std::nullopt,
         PassMessage::RStepTooSmall,
         Picture::Cleared},
        // Formulas.
        {"sum of 5000 terms",
         {{&In::RovY, longSum}},
         std::nullopt,
         BadExpression,
         Picture::Cleared},
        {"factorial of 100000",
         {{&In::RovZ, "fa(100000)*r"}},
         kOverflow,
         nullptr,
         Picture::Cleared},
        {"depth of 1e6 per unit of r",
         {{&In::RovX, "1000000*r"}},
         std::nullopt,
         nullptr,
         Picture::EdgesOnly,
         10000000},
        // Every grid point raises 0.99 to the power 2147483647.
        {"power that stops in the subnormals",
         {{&In::RovZ, "0.99^2147483647*r+2*sin(s)"}},
         std::nullopt,
         nullptr,
         Picture::Drawn},
        {"surface beyond the double range",
         {{&In::RovX, "exp(709+r)"}},
         kOverflow,
         nullptr,
         Picture::Cleared},
    };
    for (const PassRow& row : rows) {
        SCOPED_TRACE(row.name);
        PassInputs inputs;
        for (const auto& [field, text] : row.texts)
            inputs.*field = text;
        TDraw3D draw = MakeDraw();
        RecordingHost host;
        const PassEnd end = RunPass(draw, inputs, host);
        EXPECT_EQ(end.fault, row.fault);
        if (!row.fault) {
            if (row.message) {
                EXPECT_EQ(end.result.outcome, PassOutcome::Error);
                EXPECT_EQ(end.result.message, row.message);
                EXPECT_EQ(host.errors, std::vector<std::string>{row.message});
            } else {
                EXPECT_EQ(end.result.outcome, PassOutcome::Finished);
                EXPECT_TRUE(host.errors.empty());
            }
        }
        ExpectPicture(draw.Surface, row.picture);
        EXPECT_GE(end.stats.layers, row.leastLayers);
    }
}

// Texts of hundreds of digits, or below the double range, that read as the
// initial texts do give the initial picture.
TEST(PassExtremes, LongTextsOfTheDefaultValuesDrawTheDefaultPicture) {
    TDraw3D reference = MakeDraw();
    RecordingHost referenceHost;
    ASSERT_EQ(RunPass(reference, PassInputs{}, referenceHost).result.outcome,
              PassOutcome::Finished);

    const std::pair<std::string PassInputs::*, std::string> texts[] = {
        {&In::D, std::string(300, '0') + "15"},
        {&In::D, Cat("15.", std::string(300, '0'))},
        {&In::Alfa, Cat("3", std::string(300, '0'), "e-299")},
        {&In::Beta, Cat("0.25", std::string(298, '0'), "e2")},
        {&In::R1, "1e-400"},
        {&In::R1, Cat("-", std::string(500, '0'))},
        {&In::X2, Cat("7.", std::string(400, '0'), "1")},
    };
    for (const auto& [field, text] : texts) {
        SCOPED_TRACE(Shown(text));
        PassInputs inputs;
        inputs.*field = text;
        TDraw3D draw = MakeDraw();
        RecordingHost host;
        const PassEnd end = RunPass(draw, inputs, host);
        EXPECT_EQ(end.fault, std::nullopt);
        EXPECT_EQ(end.result.outcome, PassOutcome::Finished);
        EXPECT_TRUE(SamePicture(draw.Surface, reference.Surface));
    }
}

// Left and right bound swapped: the same surface, mirrored left to right.
TEST(PassExtremes, ReversedHorizontalBoundsMirrorThePicture) {
    TDraw3D plain = MakeDraw();
    TDraw3D mirrored = MakeDraw();
    RecordingHost host;
    PassInputs inputs;
    ASSERT_EQ(RunPass(plain, inputs, host).result.outcome, PassOutcome::Finished);
    std::swap(inputs.X1, inputs.X2);
    ASSERT_EQ(RunPass(mirrored, inputs, host).result.outcome, PassOutcome::Finished);

    // Column x mirrors to 500 - x; rounded from the other side, a pixel
    // centre may land one column further in.
    int same = 0;
    int drawn = 0;
    for (int y = 0; y < 500; ++y)
        for (int x = 1; x < 500; ++x) {
            const std::uint8_t* a = plain.Surface.Row(y) + 3 * x;
            if (Is(a, PassColor::Background)) continue;
            ++drawn;
            const std::uint8_t* b = mirrored.Surface.Row(y) + 3 * (500 - x);
            const std::uint8_t* c = mirrored.Surface.Row(y) + 3 * (499 - x);
            if (std::equal(a, a + 3, b) || std::equal(a, a + 3, c)) ++same;
        }
    EXPECT_GT(drawn, 50000);
    EXPECT_GT(same, drawn * 95 / 100);
}

} // namespace
