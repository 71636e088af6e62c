// The constants' lines of surface files: written only when they say more
// than the defaults, read back to the same values, and refused when they
// hold no number.
#include "surfacefiles/SurfaceFile.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// Checks how the constants k, n and t pass through the text of a surface file in both directions,
// without touching the disk. Bytes gets the text from SurfaceFileBytes; if there is none it fails
// the test and returns an empty string. ParseSurfaceFile reads text back, and the name t.lps given
// to it serves for messages. Written text is compared with that of default inputs, and read values
// with a PassInputs.
std::string Bytes(const PassInputs& inputs) {
    std::string error;
    const std::optional<std::string> bytes = SurfaceFileBytes(inputs, error);
    EXPECT_TRUE(bytes) << error;
    return bytes.value_or("");
}

const std::string kHead = "linpersp-surface 1\n";

TEST(SurfaceConstants, AtTheirDefaultsNoLineIsWritten) {
    const std::string plain = Bytes(PassInputs{});
    // The last seven characters are the whole y2 line, which shows that nothing follows the
    // fourteen texts.
    ASSERT_EQ(plain.substr(plain.size() - 7), "y2=7.5\n");
    PassInputs zero;
    zero.settings.k.value = -0.0; // reads as 0, as the letter has always read
    zero.settings.t = {0.0, 0.0, 1.0};
    EXPECT_EQ(Bytes(zero), plain);
}

TEST(SurfaceConstants, LinesFollowTheFourteenTextsAndReadBack) {
    // The smallest and the largest double, together with 0.30000000000000004, need their exact
    // digits to read back to the same value.
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double huge = std::numeric_limits<double>::max();
    const ConstantSetting k = kDefaultConstantK, n = kDefaultConstantN, t = kDefaultConstantT;
    // A setting is value, from, to. Value and range are written independently, each only when it
    // differs from its default: {2, 0, 10} gives just 'k=2', and {0, -1, 0.5} just the range of n.
    const struct {
        ConstantSetting k, n, t;
        const char* lines;
    } cases[] = {
        {{2, 0, 10}, n, t, "k=2\n"},
        {k, {0, -1, 0.5}, t, "n-range=-1:0.5\n"},
        {k, n, {0.1, 0.1, 0.30000000000000004}, "t=0.1\nt-range=0.1:0.30000000000000004\n"},
        {{-huge, -huge, huge},
         {tiny, 0, 10},
         {1e-300, 0, 1},
         "k=-1.7976931348623157e+308\nk-range=-1.7976931348623157e+308:1.7976931348623157e+308\n"
         "n=5e-324\nt=1e-300\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        PassInputs inputs;
        inputs.settings.k = c.k;
        inputs.settings.n = c.n;
        inputs.settings.t = c.t;
        const std::string bytes = Bytes(inputs);
        std::string expected = Bytes(PassInputs{});
        expected.append(c.lines);
        EXPECT_EQ(bytes, expected);
        const SurfaceReadResult read = ParseSurfaceFile(bytes, "t.lps");
        ASSERT_TRUE(read.texts) << read.error;
        EXPECT_EQ(read.texts->inputs, inputs);
    }
}

TEST(SurfaceConstants, LinesMayStandAnywhereAndAbsentOnesKeepTheDefaults) {
    // The commented k must not count, and one line ends in CRLF. The value 10 lies outside the
    // range -2:2 and is kept, not clamped.
    const SurfaceReadResult read =
        ParseSurfaceFile("linpersp-surface 1\nt-range=-2:2\r\nfx=r*s\n# k=5\nt=1e1\n", "t.lps");
    ASSERT_TRUE(read.texts) << read.error;
    PassInputs expected;
    expected.RovX = std::string("r*s");
    expected.settings.t = {10, -2, 2};
    EXPECT_EQ(read.texts->inputs, expected);
}

TEST(SurfaceConstants, BadLinesAreRefusedWithTheFileAndTheLine) {
    // The whole text must be a plain decimal number within the range of a double. This is stricter
    // than for the fourteen texts, where a leading space or plus sign is accepted. Text outside
    // ASCII or too long is described instead of quoted.
    const struct {
        std::string lines;
        const char* error;
    } cases[] = {
        {"k=abc\n", "t.lps:2: 'k' wants a number: 'abc'"},
        {"k=\n", "t.lps:2: 'k' wants a number: ''"},
        {"k= 2\n", "t.lps:2: 'k' wants a number: ' 2'"},
        {"k=+2\n", "t.lps:2: 'k' wants a number: '+2'"},
        {"k=2,5\n", "t.lps:2: 'k' wants a number: '2,5'"},
        {"n=1e999\n", "t.lps:2: 'n' wants a number: '1e999'"},
        {"n=inf\n", "t.lps:2: 'n' wants a number: 'inf'"},
        {"t=nan\n", "t.lps:2: 't' wants a number: 'nan'"},
        {"t=0x1p3\n", "t.lps:2: 't' wants a number: '0x1p3'"},
        {"t=\xC3\xA9\n", "t.lps:2: 't' wants a number: a text that is no number"},
        {"t=" + std::string(40, '1') + "x\n",
         "t.lps:2: 't' wants a number: a text too long for a number"},
        {"k-range=1\n", "t.lps:2: 'k-range' wants FROM:TO, two numbers with FROM below TO: '1'"},
        {"k-range=2:1\n",
         "t.lps:2: 'k-range' wants FROM:TO, two numbers with FROM below TO: '2:1'"},
        {"k-range=1:1\n",
         "t.lps:2: 'k-range' wants FROM:TO, two numbers with FROM below TO: '1:1'"},
        {"k-range=0:1:2\n",
         "t.lps:2: 'k-range' wants FROM:TO, two numbers with FROM below TO: '0:1:2'"},
        {"k=1\nfx=r\nk=1\n", "t.lps:4: 'k' given twice (first on line 2)"},
        {"t-range=0:1\nt-range=0:2\n", "t.lps:3: 't-range' given twice (first on line 2)"},
        {"K=1\n", "t.lps:2: unknown name 'K'"},
        {"x=1\n", "t.lps:2: unknown name 'x'"},
        {"k-from=1\n", "t.lps:2: unknown name 'k-from'"},
        {"-range=0:1\n", "t.lps:2: unknown name '-range'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        const SurfaceReadResult read = ParseSurfaceFile(kHead + c.lines, "t.lps");
        // One bad line refuses the whole file: even valid lines before it yield no texts.
        EXPECT_FALSE(read.texts);
        EXPECT_EQ(read.error, c.error);
    }
}

} // namespace
