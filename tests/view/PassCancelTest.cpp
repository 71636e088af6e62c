// A host that cancels the pass: it ends at once, in the depth sweep or
// within a layer, with the picture as far as it got and no error box.
#include "PassTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Says yes from its limit-th question on.
class CancellingHost : public RecordingHost {
  public:
    explicit CancellingHost(int limit) : limit_(limit) {}
    bool Cancelled() override { return ++asked > limit_; }

    int asked = 0;

  private:
    int limit_;
};

TEST(PassCancel, EndsWhereTheHostSaysWithThePictureAsItStands) {
    TDraw3D full = MakeDraw();
    RecordingHost plain;
    PassStats fullStats;
    ASSERT_EQ(RunDrawingPass(full, PassInputs{}, plain, &fullStats).outcome, PassOutcome::Finished);

    // The default torus sweeps 81 x 21 grid points before its first layer.
    const struct {
        const char* where;
        int limit;
        bool drawnSome;
    } cases[] = {
        {"at the first grid point", 0, false},
        {"within the depth sweep", 900, false},
        {"within a layer", 81 * 21 + 1500, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        TDraw3D draw = MakeDraw();
        CancellingHost host(c.limit);
        PassStats stats;
        const PassResult result = RunDrawingPass(draw, PassInputs{}, host, &stats);
        EXPECT_EQ(result.outcome, PassOutcome::Cancelled);
        EXPECT_EQ(result.message, "");
        EXPECT_TRUE(host.errors.empty());
        // Asked once more, and then no more.
        EXPECT_EQ(host.asked, c.limit + 1);
        EXPECT_LT(stats.quads, fullStats.quads);
        const ColorCounts counts = CountColors(draw.Surface);
        EXPECT_EQ(counts.background < 500 * 500, c.drawnSome);
        EXPECT_FALSE(SamePicture(draw.Surface, full.Surface));
    }
}

TEST(PassCancel, TheExactViewEndsWhereTheHostSaysToo) {
    PassInputs inputs;
    inputs.settings.mode = DrawMode::Exact;
    TDraw3D full = MakeDraw();
    RecordingHost plain;
    ASSERT_EQ(RunDrawingPass(full, inputs, plain).outcome, PassOutcome::Finished);

    // The 81 x 21 grid points are evaluated first, then the faces drawn a row
    // at a time.
    const struct {
        const char* where;
        int limit;
        bool drawnSome;
    } cases[] = {
        {"in the grid's evaluation", 500, false},
        {"between rows of faces", 81 * 21 + 40, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        TDraw3D draw = MakeDraw();
        CancellingHost host(c.limit);
        const PassResult result = RunDrawingPass(draw, inputs, host);
        EXPECT_EQ(result.outcome, PassOutcome::Cancelled);
        EXPECT_TRUE(host.errors.empty());
        EXPECT_EQ(host.asked, c.limit + 1);
        EXPECT_EQ(CountColors(draw.Surface).background < 500 * 500, c.drawnSome);
        EXPECT_FALSE(SamePicture(draw.Surface, full.Surface));
    }
}

} // namespace
