#include "PassTestSupport.h"

#include "core/FloatFault.h"
#include "core/Messages.h"
#include "geometry/Projection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

struct PassRun {
    TDraw3D draw = MakeDraw();
    RecordingHost host;
    PassStats stats;
    PassResult result;
};

void RunPass(PassRun& run, const PassInputs& inputs) {
    run.result = RunDrawingPass(run.draw, inputs, run.host, &run.stats);
}

TEST(DrawingPass, DefaultTorusIsDrawnInAllItsColours) {
    PassRun run;
    RunPass(run, PassInputs{});
    EXPECT_EQ(run.result.outcome, PassOutcome::Finished);
    EXPECT_TRUE(run.host.errors.empty());
    const ColorCounts c = CountColors(run.draw.Surface);
    EXPECT_GT(c.front, 1000);
    EXPECT_GT(c.back, 1000);
    EXPECT_GT(c.edge, 1000);
    EXPECT_GT(c.background, 100000);
    EXPECT_EQ(c.marker, 0);
    EXPECT_EQ(c.other, 0);

    // The steps and the number of layers follow from the inputs.
    EXPECT_DOUBLE_EQ(run.draw.ParR.Step, 0.0785);
    EXPECT_DOUBLE_EQ(run.draw.ParS.Step, 0.157);
    EXPECT_EQ(run.host.layersDone, run.stats.layers);
    EXPECT_GT(run.stats.layers, 50);
    // Each quad is normally drawn in two layers.
    EXPECT_GT(run.stats.quads, 2 * 80 * 20 * 9 / 10);
    // After a complete pass the parameters stand past their upper limits.
    EXPECT_GT(run.draw.ParR.Value, run.draw.ParR.Hi);
    EXPECT_GT(run.draw.ParS.Value, run.draw.ParS.Hi);
}

// Pixel box of the projected surface points with s in [s1, s2].
void ProjectedBox(const TDraw3D& d, double s1, double s2, int& top, int& bottom) {
    top = 1 << 30;
    bottom = -(1 << 30);
    for (int i = 0; i <= 400; ++i)
        for (int j = 0; j <= 200; ++j) {
            const double r = 6.3585 * i / 400;
            const double s = s1 + (s2 - s1) * j / 200;
            const TVec3 p{std::sin(r) * (4 + 2 * std::cos(s)), std::cos(r) * (4 + 2 * std::cos(s)),
                          2 * std::sin(s)};
            TVec3 onPlane;
            TVec2 uv;
            d.ProjectToPlane(p, onPlane);
            d.PlaneTo2D(onPlane, uv);
            top = std::min(top, d.MapY(uv.v));
            bottom = std::max(bottom, d.MapY(uv.v));
        }
}

TEST(DrawingPass, DefaultTorusShowsItsLowerHalfOnly) {
    PassRun lower;
    RunPass(lower, PassInputs{});
    int top = 0, bottom = 0;
    // The mesh reaches one s step beyond the upper limit.
    ProjectedBox(lower.draw, 3.14, 6.28 + 0.157, top, bottom);
    int drawnTop = 500;
    for (int y = 0; y < 500 && drawnTop == 500; ++y)
        for (int x = 0; x < 500; ++x)
            if (!Is(lower.draw.Surface.Row(y) + 3 * x, PassColor::Background)) {
                drawnTop = y;
                break;
            }
    EXPECT_GE(drawnTop, top - 1);

    // The upper half reaches higher in the picture: the check above can fail.
    int upperTop = 0, upperBottom = 0;
    ProjectedBox(lower.draw, 0.0, 3.14, upperTop, upperBottom);
    EXPECT_LT(upperTop, top - 10);
}

TEST(DrawingPass, CompileErrorLeavesThePictureCleared) {
    const struct {
        const char* x;
        const char* y;
        const char* z;
        const char* message;
    } cases[] = {
        {"(", "1.2.3", "1", FormulaMessage::BadExpression}, // y is not compiled after x fails
        {"r", "1.2.3", "(", FormulaMessage::BadNumber},
        {"r", "s", ")s(", FormulaMessage::BadExpression},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        PassRun run;
        // Something in the picture beforehand, to see the clearing.
        run.draw.ClearImage(Color{1, 2, 3});
        PassInputs inputs;
        inputs.RovX = c.x;
        inputs.RovY = c.y;
        inputs.RovZ = c.z;
        RunPass(run, inputs);
        EXPECT_EQ(run.result.outcome, PassOutcome::Error);
        EXPECT_EQ(run.result.message, c.message);
        ASSERT_EQ(run.host.errors.size(), 1u);
        EXPECT_EQ(run.host.errors[0], c.message);
        EXPECT_EQ(run.host.layersDone, 0);
        EXPECT_EQ(CountColors(run.draw.Surface).background, 500 * 500);
    }
}

TEST(DrawingPass, EvaluationErrorStopsAtTheFirstLayer) {
    PassRun run;
    PassInputs inputs;
    inputs.RovX = "ln(r)";
    RunPass(run, inputs);
    EXPECT_EQ(run.result.outcome, PassOutcome::Error);
    EXPECT_EQ(run.result.message, FormulaMessage::BadLogArgument);
    EXPECT_EQ(run.result.formula, 'x');
    EXPECT_EQ(run.result.r, 0.0);
    EXPECT_EQ(run.result.s, 3.14);
    EXPECT_EQ(run.host.errors, std::vector<std::string>{FormulaMessage::BadLogArgument});
    EXPECT_EQ(run.stats.layers, 0);
    EXPECT_EQ(run.stats.quads, 0);
    EXPECT_EQ(CountColors(run.draw.Surface).background, 500 * 500);
}

TEST(DrawingPass, ErrorInALaterFormulaNamesIt) {
    PassRun run;
    PassInputs inputs;
    inputs.RovZ = "1/(r-3.14)";
    inputs.R1 = "3.14";
    inputs.R2 = "4";
    RunPass(run, inputs);
    EXPECT_EQ(run.result.message, FormulaMessage::DivisionByZero);
    EXPECT_EQ(run.result.formula, 'z');
}

TEST(DrawingPass, SurfaceOfOneDepthRunsNoLayer) {
    PassRun run;
    PassInputs inputs;
    inputs.RovX = "1";
    inputs.RovY = "2";
    inputs.RovZ = "-3";
    RunPass(run, inputs);
    EXPECT_EQ(run.result.outcome, PassOutcome::Finished);
    EXPECT_EQ(run.stats.layers, 0);
    EXPECT_EQ(CountColors(run.draw.Surface).background, 500 * 500);
}

// When the depth sweep met evaluation errors and no layer runs, the first
// error met (in sweep order, x before y before z at a point) ends the pass
// instead of a silently empty picture.
TEST(DrawingPass, SurfaceWithoutDepthEndsWithTheFirstSweepError) {
    // The first grid value of r from 1 on, reached as the sweep reaches it.
    const double rAfterOne = [] {
        const double step = (6.28 - 0.0) * 0.0125;
        double r = 0.0;
        while (!(r >= 1.0))
            r += step;
        return r;
    }();
    const struct {
        const char* name;
        const char* x;
        const char* y;
        const char* z;
        const char* message;
        char formula;
        double r;
    } cases[] = {
        {"fails everywhere", "sqrt(0-1)", "sqrt(0-1)", "sqrt(0-1)",
         FormulaMessage::NegativeSqrtArgument, 'x', 0.0},
        {"fails everywhere, ln", "ln(0-1-r*r)", "1", "2", FormulaMessage::BadLogArgument, 'x', 0.0},
        {"y only, where r <= 3", "1", "0*ln(r-3)", "0", FormulaMessage::BadLogArgument, 'y', 0.0},
        {"x and z at the first point", "0*ln(r)", "0", "0/r", FormulaMessage::BadLogArgument, 'x',
         0.0},
        {"z first, x from r = 1 on", "0*ln(1-r)", "0", "0*ln(r)", FormulaMessage::BadLogArgument,
         'z', 0.0},
        {"x from r = 1 on", "0*ln(1-r)", "0", "0", FormulaMessage::BadLogArgument, 'x', rAfterOne},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PassRun run;
        PassInputs inputs;
        inputs.RovX = c.x;
        inputs.RovY = c.y;
        inputs.RovZ = c.z;
        RunPass(run, inputs);
        EXPECT_EQ(run.result.outcome, PassOutcome::Error);
        EXPECT_EQ(run.result.message, c.message);
        EXPECT_EQ(run.host.errors, std::vector<std::string>{c.message});
        EXPECT_EQ(run.result.formula, c.formula);
        EXPECT_EQ(run.result.r, c.r);
        EXPECT_EQ(run.result.s, 3.14);
        EXPECT_EQ(run.stats.layers, 0);
        EXPECT_EQ(run.host.layersDone, 0);
        EXPECT_EQ(CountColors(run.draw.Surface).background, 500 * 500);
    }
}

TEST(DrawingPass, ReversedSLimitsSweepOneSPerR) {
    PassRun run;
    PassInputs inputs;
    inputs.S1 = "6.28";
    inputs.S2 = "3.14";
    RunPass(run, inputs);
    EXPECT_EQ(run.result.outcome, PassOutcome::Finished);
    EXPECT_GT(run.stats.quads, 0);
    EXPECT_LE(run.stats.quads, 2 * 81 * run.stats.layers);
    EXPECT_DOUBLE_EQ(run.draw.ParS.Value, 6.28 - 0.157);
    const ColorCounts c = CountColors(run.draw.Surface);
    EXPECT_GT(c.edge, 0);
    EXPECT_EQ(c.marker, 0);
}

TEST(DrawingPass, EqualWindowBoundsRaiseTheDivisionFault) {
    for (const bool horizontal : {true, false}) {
        PassRun run;
        run.draw.ClearImage(Color{1, 2, 3});
        PassInputs inputs;
        (horizontal ? inputs.X2 : inputs.Y2) = horizontal ? inputs.X1 : inputs.Y1;
        try {
            RunPass(run, inputs);
            FAIL() << "no fault";
        } catch (const FloatFault& fault) {
            EXPECT_STREQ(fault.what(), "Floating point division by zero");
        }
        // The picture was cleared before the fault.
        EXPECT_EQ(CountColors(run.draw.Surface).background, 500 * 500);
    }
}

TEST(DrawingPass, NumberOverflowInAnInputRaisesTheOverflowFault) {
    PassRun run;
    PassInputs inputs;
    inputs.D = "1e400";
    EXPECT_THROW(RunPass(run, inputs), FloatFault);
}

// Inputs whose loops would never end get a message instead.
TEST(DrawingPass, EndlessLoopsEndWithAMessage) {
    const struct {
        const char* r1;
        const char* r2;
        const char* s1;
        const char* s2;
        const char* fx;
        const char* message;
        MeshDensity mesh = kDefaultMesh;
    } cases[] = {
        {"1", "1", "0", "1", "r", PassMessage::RStepTooSmall},
        {"0", "1", "2", "2", "r", PassMessage::SStepTooSmall},
        {"1e15", "1000000000000001", "0", "1", "1", PassMessage::RStepTooSmall},
        {"0", "1", "1e16", "10000000000000001", "1", PassMessage::SStepTooSmall},
        {"5", "1", "3.14", "6.28", "sin(r)*(4+2*cos(s))", PassMessage::RLimitsReversed},
        {"0", "1", "0", "1", "100000000000000000+r", PassMessage::DepthStepTooSmall},
        // With one step, reversed limits bring the sweep back to the upper
        // limit, and it would never pass it.
        {"5", "1", "3.14", "6.28", "r", PassMessage::RLimitsReversed, {1, 20}},
        {"0", "1", "6.28", "3.14", "r", PassMessage::SStepTooSmall, {80, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        PassRun run;
        PassInputs inputs;
        inputs.R1 = c.r1;
        inputs.R2 = c.r2;
        inputs.S1 = c.s1;
        inputs.S2 = c.s2;
        inputs.RovX = c.fx;
        inputs.settings.mesh = c.mesh;
        RunPass(run, inputs);
        EXPECT_EQ(run.result.outcome, PassOutcome::Error);
        EXPECT_EQ(run.result.message, c.message);
        EXPECT_EQ(run.host.errors.size(), 1u);
    }
}

// The layers run from no farther than a depth of 1e10, and to no nearer than
// -1e10, so a surface wholly beyond either is reached through a long run of
// layers that cannot draw it; those are not counted. A constant of 1e308 in x
// puts the surface so far that the layers stop moving long before it: no
// layer is counted.
TEST(DrawingPass, OnlyLayersWithinReachOfTheSurfaceAreCounted) {
    PassRun torus;
    RunPass(torus, PassInputs{});
    for (const char* fx :
         {"sin(r)*(4+2*cos(s))+100000000000", "sin(r)*(4+2*cos(s))-100000000000"}) {
        SCOPED_TRACE(fx);
        PassRun run;
        PassInputs inputs;
        inputs.RovX = fx;
        RunPass(run, inputs);
        EXPECT_EQ(run.result.outcome, PassOutcome::Finished);
        EXPECT_NEAR(run.stats.layers, torus.stats.layers, 2);
    }
    PassRun far;
    PassInputs inputs;
    inputs.RovX = "sin(r)*(4+2*cos(s))+k";
    inputs.settings.k.value = 1e308;
    RunPass(far, inputs);
    EXPECT_EQ(far.result.message, PassMessage::DepthStepTooSmall);
    EXPECT_EQ(far.stats.layers, 0);
    EXPECT_GT(far.stats.levels, 1'000'000'000'000'000); // passed at once, all empty
}

// A second Start during a pass runs a whole pass inside the first; the first
// then draws its remaining layers over the inner pass's picture.
TEST(DrawingPass, NestedPassWithTheSameInputsGivesTheSamePicture) {
    PassRun plain;
    RunPass(plain, PassInputs{});

    PassRun outer;
    PassStats innerStats;
    RecordingHost innerHost;
    outer.host.onLayer = [&](int layer) {
        if (layer == 3) RunDrawingPass(outer.draw, PassInputs{}, innerHost, &innerStats);
    };
    RunPass(outer, PassInputs{});
    EXPECT_EQ(outer.result.outcome, PassOutcome::Finished);
    EXPECT_EQ(innerStats.layers, plain.stats.layers);
    EXPECT_EQ(outer.stats.layers, plain.stats.layers);
    EXPECT_TRUE(SamePicture(outer.draw.Surface, plain.draw.Surface));
}

TEST(DrawingPass, NestedPassChangesTheStateTheOuterPassGoesOnWith) {
    PassRun outer;
    RecordingHost innerHost;
    PassInputs inner;
    inner.RovX = "r";
    inner.RovY = "s";
    inner.RovZ = "0";
    inner.R1 = "-3";
    inner.R2 = "3";
    inner.S1 = "-3";
    inner.S2 = "3";
    outer.host.onLayer = [&](int layer) {
        if (layer == 1) RunDrawingPass(outer.draw, inner, innerHost, nullptr);
    };
    RunPass(outer, PassInputs{});
    EXPECT_EQ(outer.result.outcome, PassOutcome::Finished);
    // The outer pass went on with the inner pass's limits and steps.
    EXPECT_DOUBLE_EQ(outer.draw.ParR.Step, 6 * 0.0125);
    EXPECT_EQ(CountColors(outer.draw.Surface).marker, 0);
}

} // namespace
