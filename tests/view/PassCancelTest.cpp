// A host that cancels the pass: it ends at once, in the depth sweep or
// within a layer, with the picture as far as it got and no error box. A host
// that cuts a layer short: the layer ends there, and is drawn again or left
// to a pass nested at its end.
#include "PassTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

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
    // On one thread, which asks before every point and row.
    inputs.settings.threads = 1;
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

// Says yes once it has been told of a layer.
class CancelAfterLayerHost : public RecordingHost {
  public:
    bool Cancelled() override { return layersDone > 0; }
};

TEST(PassCancel, TheExactViewOnSeveralThreadsEndsWhereTheHostSays) {
    PassInputs inputs;
    inputs.settings.mode = DrawMode::Exact;
    TDraw3D full = MakeDraw();
    RecordingHost plain;
    ASSERT_EQ(RunDrawingPass(full, inputs, plain).outcome, PassOutcome::Finished);
    for (const int threads : {2, 4}) {
        SCOPED_TRACE(threads);
        inputs.settings.threads = threads;
        // At once: nothing drawn.
        TDraw3D first = MakeDraw();
        CancellingHost atOnce(0);
        PassStats stats;
        EXPECT_EQ(RunDrawingPass(first, inputs, atOnce, &stats).outcome, PassOutcome::Cancelled);
        EXPECT_EQ(stats.quads, 0);
        EXPECT_EQ(CountColors(first.Surface).background, 500 * 500);
        // After the first batch of faces: some drawn, not all.
        TDraw3D draw = MakeDraw();
        CancelAfterLayerHost host;
        EXPECT_EQ(RunDrawingPass(draw, inputs, host).outcome, PassOutcome::Cancelled);
        EXPECT_TRUE(host.errors.empty());
        EXPECT_EQ(host.layersDone, 1);
        EXPECT_LT(CountColors(draw.Surface).background, 500 * 500);
        EXPECT_FALSE(SamePicture(draw.Surface, full.Surface));
    }
}

// Cuts the layers it is told to at their cutAt-th quad.
class CuttingHost : public RecordingHost {
  public:
    bool CutLayer() override {
        if (++askedInLayer != cutAt || !cutLayer(layersDone + 1)) return false;
        ++cuts;
        return true;
    }
    bool RedrawCutLayer() override { return redraw; }
    void LayerDone() override {
        askedInLayer = 0;
        RecordingHost::LayerDone();
    }

    int cutAt = 5;
    // Every other layer: the one drawn again after a cut is not cut again.
    std::function<bool(int)> cutLayer = [](int layer) { return layer % 2 == 1; };
    bool redraw = true;
    int askedInLayer = 0;
    int cuts = 0;
};

TEST(PassCut, ACutLayerDrawnAgainLeavesThePictureOfTheWholePass) {
    TDraw3D full = MakeDraw();
    RecordingHost plain;
    PassStats fullStats;
    ASSERT_EQ(RunDrawingPass(full, PassInputs{}, plain, &fullStats).outcome, PassOutcome::Finished);

    TDraw3D draw = MakeDraw();
    CuttingHost host;
    PassStats stats;
    EXPECT_EQ(RunDrawingPass(draw, PassInputs{}, host, &stats).outcome, PassOutcome::Finished);
    ASSERT_GT(host.cuts, 10);
    // Each cut layer is counted, and then counted again whole.
    EXPECT_EQ(stats.layers, fullStats.layers + host.cuts);
    EXPECT_TRUE(SamePicture(draw.Surface, full.Surface));
}

// Another surface, over other limits.
PassInputs SaddleInputs() {
    PassInputs inputs;
    for (auto [field, text] : {std::pair{&PassInputs::RovX, "r"},
                               {&PassInputs::RovY, "s"},
                               {&PassInputs::RovZ, "r*s/3"},
                               {&PassInputs::R1, "-3"},
                               {&PassInputs::R2, "3"},
                               {&PassInputs::S1, "-3"},
                               {&PassInputs::S2, "3"}})
        inputs.*field = std::string(text);
    return inputs;
}

// A Start during a layer: the layer is cut, and the new pass runs at its end.
// The new pass clears the picture, so what the rest of the layer would have
// drawn is gone either way: the picture is that of a Start at the layer's end.
TEST(PassCut, ANestedPassAtACutLayersEndLeavesThePictureOfOneAtTheWholeLayersEnd) {
    const PassInputs inner = SaddleInputs();
    for (const int layer : {1, 3, 6}) {
        SCOPED_TRACE(layer);
        TDraw3D atEnd = MakeDraw();
        RecordingHost endHost;
        RecordingHost innerHost;
        endHost.onLayer = [&](int done) {
            if (done == layer) RunDrawingPass(atEnd, inner, innerHost);
        };
        PassStats endStats;
        ASSERT_EQ(RunDrawingPass(atEnd, PassInputs{}, endHost, &endStats).outcome,
                  PassOutcome::Finished);

        TDraw3D cut = MakeDraw();
        CuttingHost host;
        host.redraw = false;
        host.cutLayer = [&](int current) { return current == layer; };
        host.onLayer = [&](int done) {
            if (done == layer) RunDrawingPass(cut, inner, innerHost);
        };
        PassStats stats;
        EXPECT_EQ(RunDrawingPass(cut, PassInputs{}, host, &stats).outcome, PassOutcome::Finished);
        EXPECT_EQ(host.cuts, 1);
        EXPECT_EQ(stats.layers, endStats.layers);
        EXPECT_LT(stats.quads, endStats.quads);
        EXPECT_TRUE(SamePicture(cut.Surface, atEnd.Surface));
    }
}

} // namespace
