// A pass over a scene of several surfaces tells which surface stopped it,
// already to the host's error box, and on which surface the first point left
// out lies, in both views; the place is the surface's in the scene, hidden
// surfaces counted.
#include "PassTestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

// Records where each error box was shown.
class PlaceHost : public RecordingHost {
  public:
    void ShowErrorAt(const PassResult& result) override {
        boxes.push_back(result.surface);
        RecordingHost::ShowErrorAt(result);
    }
    std::vector<std::size_t> boxes;
};

SceneSurface Plane(const char* x) {
    return {x, "s", "r", "0", "1", "0", "1", {6, 6}, {}};
}

// Three surfaces, the first hidden: the second draws, the third is changed.
PassInputs Scene(DrawMode mode, SceneSurface third) {
    PassInputs scene;
    scene.settings.mode = mode;
    scene.look.shown = false;
    scene.more = {Plane("r"), std::move(third)};
    return scene;
}

TEST(SceneFault, TheErrorNamesTheSurfaceInTheScene) {
    SceneSurface reversed = Plane("r");
    reversed.R1 = "2";
    const struct {
        const char* what;
        SceneSurface third;
        char formula;
    } cases[] = {
        {"evaluation", Plane("ln(r)"), 'x'},
        {"compile", Plane(")r("), 0},
        {"reversed limits of r", reversed, 0},
    };
    for (const DrawMode mode : {DrawMode::Classic, DrawMode::Exact})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (mode == DrawMode::Exact ? ", exact" : ""));
            TDraw3D draw = MakeDraw();
            PlaceHost host;
            const PassResult result = RunDrawingPass(draw, Scene(mode, c.third), host);
            // The exact view leaves the third surface's undefined points out.
            if (mode == DrawMode::Exact && c.formula != 0) {
                EXPECT_EQ(result.outcome, PassOutcome::Finished);
                EXPECT_GT(result.undefined.count, 0);
                EXPECT_EQ(result.undefined.surface, 2u);
                EXPECT_EQ(result.undefined.formula, c.formula);
                continue;
            }
            ASSERT_EQ(result.outcome, PassOutcome::Error);
            EXPECT_EQ(result.surface, 2u);
            EXPECT_EQ(result.formula, c.formula);
            EXPECT_EQ(host.boxes, std::vector<std::size_t>{2});
        }
}

TEST(SceneFault, AGoodSceneBlamesNoSurfaceAndTheFirstPointLeftOutIsOnItsOwnSurface) {
    for (const DrawMode mode : {DrawMode::Classic, DrawMode::Exact}) {
        SCOPED_TRACE(mode == DrawMode::Exact ? "exact" : "classic");
        // The colour formula has no value where x < 0: on the third surface only.
        PassInputs scene = Scene(mode, Plane("0-1-r"));
        scene.settings.colour.formula = "ln(x+0.5)";
        TDraw3D draw = MakeDraw();
        PlaceHost host;
        const PassResult result = RunDrawingPass(draw, scene, host);
        ASSERT_EQ(result.outcome, PassOutcome::Finished);
        EXPECT_EQ(result.surface, 0u);
        EXPECT_TRUE(host.boxes.empty());
        EXPECT_EQ(result.undefined.count, 0);
        EXPECT_GT(result.colourUndefined.count, 0);
        EXPECT_EQ(result.colourUndefined.surface, 2u);
    }
}

} // namespace
