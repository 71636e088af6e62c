// The colour maps: a value picks the published table's colour, and the text
// of the colour bar is drawn by the font, the same bytes every time.
#include "raster/ColourMap.h"
#include "raster/CividisTable.h"
#include "raster/CoolWarmTable.h"
#include "raster/TextRaster.h"
#include "raster/ViridisTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Works out the expected colour on its own from the table's fractions, so the test doesn't lean on
// the lookup it checks. Each channel is scaled by 255 and rounded to nearest, halves away from
// zero: 0.5 gives 127.5 and so 128. Taking the table by reference to its full 256 x 3 type makes
// the compiler reject a table of another shape.
Color TableColour(const double (&table)[256][3], int index) {
    auto byte = [](double v) { return static_cast<std::uint8_t>(std::lround(v * 255)); };
    return Color{byte(table[index][0]), byte(table[index][1]), byte(table[index][2])};
}

} // namespace

TEST(ColourMap, AValueTakesTheTablesColourAtItsPlaceInTheRange) {
    struct Case {
        ColourMapKind map;
        const double (*table)[256][3];
        double value, lo, hi;
        int index;
    };
    // The expected index is the value's fraction of the range times 255, rounded: 0.25 in 0..1
    // gives 63.75, so 64. Where lo equals hi that fraction would be 0 / 0, and the middle entry is
    // expected instead.
    const Case cases[] = {
        {ColourMapKind::Viridis, &kViridisTable, -2, -2, 2, 0},     // low end
        {ColourMapKind::Viridis, &kViridisTable, 2, -2, 2, 255},    // high end
        {ColourMapKind::Viridis, &kViridisTable, 0, -2, 2, 128},    // middle, 127.5 rounds up
        {ColourMapKind::Cividis, &kCividisTable, 0.25, 0, 1, 64},   // 63.75
        {ColourMapKind::Cividis, &kCividisTable, -5, 0, 1, 0},      // below: the low end
        {ColourMapKind::Cividis, &kCividisTable, 1e300, 0, 1, 255}, // above: the high end
        {ColourMapKind::CoolWarm, &kCoolWarmTable, 0, -1, 1, 128},
        {ColourMapKind::CoolWarm, &kCoolWarmTable, -1, -1, 1, 0},
        {ColourMapKind::CoolWarm, &kCoolWarmTable, 1, -1, 1, 255},
        {ColourMapKind::CoolWarm, &kCoolWarmTable, 3, 3, 3, 128}, // one value: the middle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ColourMapName(c.map)) + " at " + std::to_string(c.value));
        // The index is checked apart from the colour, so a failure shows whether the place in the
        // range or the table lookup went wrong.
        EXPECT_EQ(ColourMapIndex(c.value, c.lo, c.hi), c.index);
        EXPECT_EQ(ColourMapColour(c.map, c.value, c.lo, c.hi), TableColour(*c.table, c.index));
    }
    // The tables' ends as published.
    EXPECT_EQ(ColourMapEntry(ColourMapKind::Viridis, 0), (Color{68, 1, 84}));
    EXPECT_EQ(ColourMapEntry(ColourMapKind::Viridis, 255), (Color{253, 231, 37}));
    EXPECT_EQ(ColourMapEntry(ColourMapKind::CoolWarm, 0), (Color{59, 76, 192}));
    EXPECT_EQ(ColourMapEntry(ColourMapKind::CoolWarm, 255), (Color{180, 4, 38}));
}

TEST(ColourMap, NamesReadBackAndOthersAreRefused) {
    for (ColourMapKind map :
         {ColourMapKind::Viridis, ColourMapKind::Cividis, ColourMapKind::CoolWarm})
        EXPECT_EQ(ColourMapNamed(ColourMapName(map)), map);
    // The capitalised "Viridis" must fail while the map's own name reads back, so matching is
    // exact about case.
    for (const char* name : {"", "jet", "Viridis", "cool-warm"})
        EXPECT_FALSE(ColourMapNamed(name)) << name;
}

TEST(TextRaster, DrawsTheSameTextTheSameWayAndNothingWithoutItsFont) {
    auto draw = [](const char* font) {
        PixelSurface surface;
        surface.Resize(60, 20);
        // Every pixel gets a known background, three bytes each, before the text goes over it.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x)
                PutPixel(surface.Row(y) + 3 * x, Color{255, 255, 230});
        const TextRaster text(font, 12);
        text.Draw(surface, 2, 14, "-1.25e+03", Color{0, 0, 0});
        // The bytes are copied out because the surface ends with the lambda; whole rows are taken
        // at the surface's own stride.
        return std::vector<std::uint8_t>(surface.Bits(),
                                         surface.Bits() + 20 * surface.BytesPerLine());
    };
    const std::vector<std::uint8_t> first = draw(kTextFontPath);
    EXPECT_EQ(first, draw(kTextFontPath));
    // Without this, two blank pictures would also pass the equality above.
    EXPECT_NE(first, draw("/nonexistent/font.ttf"));
    const TextRaster text(kTextFontPath, 12);
    // Stops here if the font did not load, since the width comparison needs its glyphs.
    ASSERT_TRUE(text.Loaded());
    EXPECT_GT(text.Width("-1.25e+03"), text.Width("1"));
    EXPECT_FALSE(TextRaster("/nonexistent/font.ttf", 12).Loaded());
}
