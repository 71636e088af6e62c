// Drawing off screen: every way a job can end comes back as its outcome,
// never as an exception, and a finished picture is the pass's own.
#include "PassTestSupport.h"

#include "core/FloatFault.h"
#include "view/OffscreenDrawing.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A sanitizer's allocator ends the program at an allocation of exabytes
// instead of failing it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHugeAllocationsFail = false;
#else
// Where this is false, the table's out-of-memory row is skipped, because the process would end
// before any outcome could be compared.
constexpr bool kHugeAllocationsFail = true;
#endif

// Each row is one whole job run through DrawOffscreen. The rows also pin what survives a bad end:
// after an error, a fault or a cancel there is still a picture, and only failed buffers leave
// none.
TEST(OffscreenDrawing, EveryEndOfTheJobIsItsOutcome) {
    PassInputs badFormula;
    badFormula.RovX = "sin(";
    PassInputs divides;
    // Equal bounds make the window's width X2 - X1 zero, which has to come back as a fault with a
    // message.
    divides.X2 = divides.X1;
    struct Case {
        const char* what;
        PassInputs inputs;
        int width, height;
        int cancelAfter; // questions before the flag is set; -1 never
        JobOutcome outcome;
        bool message;
        bool picture;
    };
    // The cancel row sets the flag at question 81 * 21 + 1500 = 3201: the depth sweep takes the
    // first 1701, so the flag falls within a layer. In the last row each side still fits an int,
    // but together they ask for 1.4e18 pixels.
    const Case cases[] = {
        {"finished", PassInputs{}, 500, 500, -1, JobOutcome::Finished, false, true},
        {"a formula that does not compile", badFormula, 500, 500, -1, JobOutcome::Error, true,
         true},
        {"equal window bounds", divides, 500, 500, -1, JobOutcome::Fault, true, true},
        {"the flag set within a layer", PassInputs{}, 500, 500, 81 * 21 + 1500,
         JobOutcome::Cancelled, false, true},
        // Buffers of exabytes: the allocation fails at once.
        {"buffers that cannot be had", PassInputs{}, 700'000'000, 2'000'000'000, -1,
         JobOutcome::OutOfMemory, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.outcome == JobOutcome::OutOfMemory && !kHugeAllocationsFail) continue;
        JobControl control;
        int asked = 0;
        // The hook serves only to count questions and always answers false, so the job can be
        // ended by the cancel flag alone. Counting starts at 1, so a cancelAfter of -1 never
        // matches.
        control.stopWhen = [&] {
            if (++asked == c.cancelAfter) control.cancel = true;
            return false;
        };
        OffscreenRequest request;
        request.inputs = c.inputs;
        request.width = c.width;
        request.height = c.height;
        const OffscreenResult result = DrawOffscreen(request, control);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(!result.message.empty(), c.message) << result.message;
        EXPECT_EQ(result.draw != nullptr, c.picture);
        if (c.cancelAfter >= 0) {
            // Equality checks both sides: the job got as far as question 3201, and it asked
            // nothing more once the flag was set.
            EXPECT_EQ(asked, c.cancelAfter);
        }
    }
}

TEST(OffscreenDrawing, ThePictureIsThePassesOwnWithItsErrorPlaceAndLayers) {
    // The same inputs drawn straight by the pass.
    TDraw3D direct = MakeDraw();
    RecordingHost host;
    PassStats directStats;
    RunDrawingPass(direct, PassInputs{}, host, &directStats);

    JobControl control;
    std::vector<std::int64_t> told;
    // One entry is expected for each layer, the last equal to the number of layers done.
    control.progress = [&](std::int64_t done, std::int64_t) { told.push_back(done); };
    int layers = 0;
    OffscreenRequest request;
    request.inputs = PassInputs{};
    request.layerDone = [&](const TDraw3D& draw) {
        ++layers;
        EXPECT_EQ(draw.Surface.Width(), 500);
    };
    const OffscreenResult result = DrawOffscreen(request, control);
    // These two stop the test on failure, since the lines below dereference the picture.
    ASSERT_EQ(result.outcome, JobOutcome::Finished);
    ASSERT_NE(result.draw, nullptr);
    EXPECT_TRUE(SamePicture(result.draw->Surface, direct.Surface));
    EXPECT_EQ(result.stats.quads, directStats.quads);
    EXPECT_EQ(layers, host.layersDone);
    ASSERT_EQ(told.size(), static_cast<std::size_t>(host.layersDone));
    EXPECT_EQ(told.back(), host.layersDone);

    // An evaluation error tells its place as the pass does.
    PassInputs logOfZero;
    logOfZero.RovX = "ln(r)";
    request.inputs = logOfZero;
    // The request is used again, so the layer counter is taken off it before the failing run.
    request.layerDone = {};
    const OffscreenResult failed = DrawOffscreen(request, control);
    EXPECT_EQ(failed.outcome, JobOutcome::Error);
    EXPECT_EQ(failed.message, FormulaMessage::BadLogArgument);
    EXPECT_EQ(failed.pass.formula, 'x');
    EXPECT_EQ(failed.pass.s, 3.14);
}

TEST(OffscreenDrawing, TheTopBoundIsCompletedForThePictureSize) {
    JobControl control;
    OffscreenRequest request;
    request.inputs = PassInputs{};
    request.width = 1000;
    request.height = 500;
    request.completeTopBound = true;
    // The completed bound is read from the result's inputs and compared as text, so two decimals
    // are required: 500 * 14 / 1000 - 6.5 gives "0.50".
    const OffscreenResult result = DrawOffscreen(request, control);
    // 500 * (7 - -7) / 1000 + -6.5
    EXPECT_EQ(result.inputs.Y2, "0.50");
    EXPECT_TRUE(result.passStarted);
}

TEST(OffscreenDrawing, RunGuardedTurnsEachExceptionIntoItsOutcome) {
    const struct {
        const char* what;
        std::function<void()> work;
        JobOutcome outcome;
        // For an exception with no outcome of its own, this is the text it was thrown with.
        std::string message;
    } cases[] = {
        {"nothing thrown", [] {}, JobOutcome::Finished, ""},
        {"an arithmetic fault", [] { RaiseFloatFault(FloatFaultKind::Overflow); },
         JobOutcome::Fault, FloatFaultText(FloatFaultKind::Overflow)},
        {"memory ran out", [] { throw std::bad_alloc(); }, JobOutcome::OutOfMemory,
         kOutOfMemoryMessage},
        {"anything else", [] { throw std::length_error("too long"); }, JobOutcome::Error,
         "too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const JobEnd end = RunGuarded(c.work);
        EXPECT_EQ(end.outcome, c.outcome);
        EXPECT_EQ(end.message, c.message);
    }
}

} // namespace
