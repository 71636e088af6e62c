// Animations: every frame of --animate and --orbit is the single picture of
// its values, byte for byte; the GIF shows exactly those pictures; bad
// sweeps are one-line errors.
#include "RenderTestSupport.h"

#include "animation/Animation.h"
#include "animation/AnimationOutput.h"
#include "picturefiles/GifWriter.h"
#include "picturefiles/PictureSurface.h"
#include "view/OffscreenDrawing.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace render_test;

// The pictures a viewer shows for each frame of a GIF: every frame drawn
// over the ones before, its transparent pixels leaving them be. Empty when
// the file is no GIF or uses what the writer never writes.
std::vector<Picture> DecodeGif(const fs::path& path) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) return {};
    std::vector<Picture> frames;
    // A file that cannot be read through skips this block but still reaches the close below, so
    // the handle is released and the caller gets an empty list.
    if (DGifSlurp(gif) == GIF_OK) {
        Picture canvas{gif->SWidth, gif->SHeight, {}};
        // The canvas starts out black. The cast comes first so that the whole product is worked
        // out in std::size_t and not in int.
        canvas.rgb.assign(static_cast<std::size_t>(gif->SWidth) * gif->SHeight * 3, 0);
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& image = gif->SavedImages[i];
            GraphicsControlBlock control{};
            // A zeroed block would name colour 0 as transparent. When a frame has no graphics
            // control extension, the call below leaves the block as it is, so this default makes
            // all its pixels opaque. Its disposal mode then stays zero and the check after it
            // fails, which means each frame must carry the extension.
            control.TransparentColor = NO_TRANSPARENT_COLOR;
            DGifSavedExtensionToGCB(gif, i, &control);
            EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT);
            // A frame's own colour map wins over the one shared by the file.
            const ColorMapObject* map =
                image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
            const GifImageDesc& d = image.ImageDesc;
            for (int y = 0; y < d.Height; ++y)
                for (int x = 0; x < d.Width; ++x) {
                    // RasterBits covers only the frame's own rectangle, while the canvas covers
                    // the whole screen, so the two are indexed differently. With a canvas 160 wide
                    // and a frame at Left 10, Top 2, its pixel (3, 1) lands on canvas pixel (13,
                    // 3), at byte (3 * 160 + 13) * 3 = 1479.
                    const int index = image.RasterBits[y * d.Width + x];
                    if (index == control.TransparentColor) continue;
                    const GifColorType c = map->Colors[index];
                    const std::size_t at =
                        (static_cast<std::size_t>(d.Top + y) * canvas.width + d.Left + x) * 3;
                    canvas.rgb[at] = c.Red;
                    canvas.rgb[at + 1] = c.Green;
                    canvas.rgb[at + 2] = c.Blue;
                }
            // This stores a copy. The canvas itself is not cleared, so the next frame is painted
            // over this one, as "do not dispose" asks.
            frames.push_back(canvas);
        }
    }
    DGifCloseFile(gif, &error);
    return frames;
}

class Animation : public RenderTest {};

// A torus whose tube swells with t and whose ring turns with k.
const std::vector<std::string> kMorphing = {"--fx=(4+(1+t)*cos(s))*sin(r+k)",
                                            "--fy=(4+(1+t)*cos(s))*cos(r+k)",
                                            "--fz=(1+t)*sin(s)",
                                            "--s1=0",
                                            "--s2=6.28",
                                            "--size=160x120"};

TEST_F(Animation, EveryFrameIsTheSinglePictureOfItsValueAndTheGifShowsThemAll) {
    // The two kinds of sweep space their frames differently. A constant's sweep ends on TO, so
    // t=0:1:5 has four steps of 0.25, and a single frame shows FROM. An orbit divides by the
    // number of frames and stops one step short of the full turn: 90:3 from 30 gives 30, 60 and 90
    // but not 120, and -30:2 from 10 gives 10 and -5.
    const struct {
        const char* name;
        std::vector<std::string> sweep;
        std::vector<std::vector<std::string>> singles; // the options of each frame
    } cases[] = {
        {"t",
         {"--animate", "t=0:1:5"},
         {{"--t", "0"}, {"--t", "0.25"}, {"--t", "0.5"}, {"--t", "0.75"}, {"--t", "1"}}},
        // The last frame is TO itself, not the sum of the steps.
        {"k",
         {"--animate=k=0.1:0.7:4"},
         {{"--k", "0.1"},
          {"--k", ConstantNumberText(0.1 + (0.7 - 0.1) * 1 / 3)},
          {"--k", ConstantNumberText(0.1 + (0.7 - 0.1) * 2 / 3)},
          {"--k", "0.7"}}},
        {"one frame", {"--animate", "n=3:4:1"}, {{"--n", "3"}}},
        // From the angle the inputs give, 90/3 degrees a frame.
        {"orbit",
         {"--alpha", "30", "--orbit", "90:3"},
         {{"--alpha", "30"}, {"--alpha", "60"}, {"--alpha", "90"}}},
        {"orbit back", {"--alpha=10", "--orbit=-30:2"}, {{"--alpha", "10"}, {"--alpha", "-5"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder has to exist before the run, and it has to be empty because the files in it
        // are counted further down. Frames left by a longer case would spoil that count.
        fs::remove_all(dir_ / "frames");
        fs::create_directories(dir_ / "frames");
        std::vector<std::string> args = kMorphing;
        args.insert(args.end(), c.sweep.begin(), c.sweep.end());
        std::vector<std::string> toFolder = args;
        toFolder.insert(toFolder.end(), {"-o", File("frames")});
        const Outcome o = RenderArgs(toFolder);
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.err, ""); // no progress line off a terminal
        std::vector<Picture> pictures;
        for (std::size_t i = 0; i < c.singles.size(); ++i) {
            SCOPED_TRACE(i);
            std::vector<std::string> single = kMorphing;
            single.insert(single.end(), c.singles[i].begin(), c.singles[i].end());
            single.insert(single.end(), {"-o", File("single.png")});
            ASSERT_EQ(RenderArgs(single).status, 0);
            // The index counts from 0. The second argument is the number of frames, fixed at 4
            // here although the cases have from 1 to 5, so the names must come out the same for
            // all these counts.
            const fs::path frame = dir_ / "frames" / FrameFileName(static_cast<int>(i), 4);
            // Whole files are compared and not just pixels, so whatever else the PNG holds must
            // also match that of the single picture.
            EXPECT_EQ(Slurp(frame), Slurp(File("single.png")));
            // The decoded frames are kept as the reference for the GIF of the same sweep below.
            pictures.push_back(ReadPng(frame));
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "frames"), fs::directory_iterator()),
                  static_cast<long>(c.singles.size()));

        std::vector<std::string> toGif = args;
        // The ending is in capitals on purpose: if only the lower-case form were taken for a GIF,
        // this path would be refused as neither a folder nor a .gif file.
        toGif.insert(toGif.end(), {"-o", File("a.GIF")});
        const Outcome gif = RenderArgs(toGif);
        ASSERT_EQ(gif.status, 0) << gif.err;
        // Comparing the whole lists also checks the number of frames. EXPECT_TRUE keeps a failure
        // from printing every pixel.
        EXPECT_TRUE(DecodeGif(File("a.GIF")) == pictures);
    }
}

TEST_F(Animation, FramesThatDoNotChangeAreFramesAllTheSame) {
    // The default surface has no t in it: three equal frames.
    const Outcome o = RenderArgs({"--animate", "t=0:1:3", "--fps", "10", "-o", File("a.gif")});
    ASSERT_EQ(o.status, 0) << o.err;
    const Picture golden = ReadPng(fs::path(LINPERSP_GOLDEN_DIR) / "default.png");
    // The writer must neither drop nor merge repeated pictures, since the viewer would then see
    // fewer frames than were asked for.
    EXPECT_TRUE(DecodeGif(File("a.gif")) == std::vector<Picture>(3, golden));
    int error = 0;
    GifFileType* gif = DGifOpenFileName(File("a.gif").c_str(), &error);
    ASSERT_TRUE(gif);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    GraphicsControlBlock control{};
    // Index 1 is the second frame.
    DGifSavedExtensionToGCB(gif, 1, &control);
    // GIF delays are in hundredths of a second, so 10 frames a second gives 100 / 10 = 10.
    EXPECT_EQ(control.DelayTime, 10);
    DGifCloseFile(gif, &error);
}

// The sweep takes t through 0, 0.5 and 1, and only the first makes ln(t) fail. The run reports
// that frame with its number counted from 1 and its value, goes on with the others, and ends with
// the same status 3 as a single picture that fails.
TEST_F(Animation, AFrameThatStopsAtAnErrorIsWrittenAsItsPassLeftIt) {
    fs::create_directories(dir_ / "frames");
    const Outcome o =
        RenderArgs({"--fx=ln(t)*r", "--animate", "t=0:1:3", "--size=64x48", "-o", File("frames")});
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.err, "frame 1 of 3 (t = 0): Nepřípustný argument logaritmu\n");
    const Outcome single =
        RenderArgs({"--fx=ln(t)*r", "--t=0", "--size=64x48", "-o", File("single.png")});
    EXPECT_EQ(single.status, 3);
    EXPECT_EQ(Slurp(dir_ / "frames" / "frame-0001.png"), Slurp(File("single.png")));
    // The last frame exists, so the failure in the first did not end the sweep.
    EXPECT_TRUE(fs::exists(dir_ / "frames" / "frame-0003.png"));
}

TEST_F(Animation, BadSweepsAreOneLineErrors) {
    // This folder is real so that the last case fails over --fps and not over a missing folder. It
    // is never emptied, so one stray frame from any case fails the check at the end of the loop.
    fs::create_directories(dir_ / "frames");
    const std::string frames = File("frames");
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--animate", "t=0:1:0"},
         "--animate: FRAMES must be a whole number from 1 to 100000, not '0'"},
        {{"--animate", "t=0:1:-2"},
         "--animate: FRAMES must be a whole number from 1 to 100000, not '-2'"},
        {{"--animate", "t=0:1:2.5"},
         "--animate: FRAMES must be a whole number from 1 to 100000, not '2.5'"},
        {{"--animate", "x=0:1:5"}, "--animate: unknown constant 'x' (k, n or t)"},
        {{"--animate", "T=0:1:5"}, "--animate: unknown constant 'T' (k, n or t)"},
        {{"--animate", "t=a:1:5"}, "--animate: FROM is no number: 'a'"},
        {{"--animate", "t=0:1b:5"}, "--animate: TO is no number: '1b'"},
        {{"--animate", "t=0:5"}, "--animate wants NAME=FROM:TO:FRAMES, such as t=0:1:24: 't=0:5'"},
        {{"--animate", "0:1:5"}, "--animate wants NAME=FROM:TO:FRAMES, such as t=0:1:24: '0:1:5'"},
        {{"--orbit", "360:0"}, "--orbit: FRAMES must be a whole number from 1 to 100000, not '0'"},
        {{"--orbit", "full:10"}, "--orbit: DEGREES is no number: 'full'"},
        {{"--orbit", "360"}, "--orbit wants DEGREES:FRAMES, such as 360:72: '360'"},
        {{"--orbit", "360:10", "--animate", "t=0:1:2"}, "give --animate or --orbit, not both"},
        {{"--k", "abc"}, "--k wants a number such as 2, -0.5 or 1e-3: 'abc'"},
        {{"--t", "1,5"}, "--t wants a number such as 2, -0.5 or 1e-3: '1,5'"},
        {{"--fps", "0", "--animate", "t=0:1:2"}, "--fps wants a whole number from 1 to 50: '0'"},
        {{"--fps", "12"}, "--fps needs --animate or --orbit"},
        {{"--animate", "t=0:1:2", "--svg", File("a.svg")}, "--svg cannot be used with --animate"},
        {{"--orbit", "90:2", "--pdf", File("a.pdf")}, "--pdf cannot be used with --orbit"},
        {{"--animate", "t=0:1:2", "--eps", File("a.eps")}, "--eps cannot be used with --animate"},
        {{"--orbit", "10:2", "--json"}, "--json cannot be used with --orbit"},
        {{"--animate", "t=0:1:2", "--frames", frames}, "--frames cannot be used with --animate"},
        {{"--animate", "t=0:1:2", "--save-surface", File("s.lps")},
         "--save-surface cannot be used with --animate"},
        {{"--animate", "t=0:1:2", "--explain"}, "--explain cannot be used with --animate"},
        {{"--animate", "t=0:1:2", "-o", File("a.png")},
         "-o with --animate wants an existing folder or a .gif file: " + File("a.png")},
        {{"--animate", "t=0:1:2", "-o", File("missing")},
         "-o with --animate wants an existing folder or a .gif file: " + File("missing")},
        {{"--animate", "t=0:1:2", "--fps", "5", "-o", frames},
         "--fps is the speed of a GIF; PNG frames in a folder have none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        std::vector<std::string> args = c.args;
        // A case that names no output of its own gets a GIF path, so that the error reported is
        // the one under test. Cases with --json or --explain are run as they stand.
        const bool hasOutput = std::find(args.begin(), args.end(), "-o") != args.end() ||
                               std::find(args.begin(), args.end(), "--json") != args.end() ||
                               std::find(args.begin(), args.end(), "--explain") != args.end();
        if (!hasOutput) args.insert(args.end(), {"-o", File("a.gif")});
        const Outcome o = RenderArgs(args);
        EXPECT_EQ(o.status, 2);
        // The whole of the error output is compared, so a second complaint or a progress line
        // would fail the case too.
        EXPECT_EQ(o.err, "linpersp-render: " + c.error + "\nTry 'linpersp-render --help'.\n");
        EXPECT_FALSE(fs::exists(File("a.gif")));
        EXPECT_TRUE(fs::is_empty(dir_ / "frames"));
    }
}

// Keeps every frame it is given.
class KeepingSink : public FrameSink {
  public:
    // Frames must arrive in order from 0 without gaps: the number of pictures already kept is the
    // index expected next. The empty string returned reports no error, so drawing goes on.
    std::string Add(int frame, const PixelSurface& picture, const PassInputs*) override {
        EXPECT_EQ(frame, static_cast<int>(pictures.size()));
        pictures.push_back(FromSurface(picture));
        return {};
    }
    // The flag lets a test tell that the sink was closed even when the run was stopped early.
    std::string Finish() override {
        finished = true;
        return {};
    }
    std::vector<Picture> pictures;
    bool finished = false;
};

TEST(AnimationApi, ProgressIsToldOfEachFrameAndCanStop) {
    std::string error;
    const auto sweep = ParseAnimateText("t=0:1:5", error);
    ASSERT_TRUE(sweep) << error;
    KeepingSink sink;
    std::vector<int> told;
    const AnimationReport report =
        RenderAnimation(PassInputs{}, *sweep, 50, 40, sink, [&](int done, int total) {
            EXPECT_EQ(total, 5);
            told.push_back(done);
            // Returning false stops the run. The count starts at 1 and includes the frame just
            // finished, so the call with 2 is the last: two frames are kept out of five.
            return done < 2;
        });
    EXPECT_EQ(told, (std::vector<int>{1, 2}));
    EXPECT_EQ(report.framesDone, 2);
    EXPECT_TRUE(report.stopped);
    EXPECT_EQ(sink.pictures.size(), 2u);
    // A stopped run still finishes its sink, so the frames drawn so far make a complete output.
    EXPECT_TRUE(sink.finished);
    EXPECT_EQ(report.failedFrames, 0);
}

TEST(AnimationApi, FramesDrawnSideBySideAreTheFramesDrawnInTurn) {
    std::string error;
    const auto sweep = ParseOrbitText("360:7", error);
    ASSERT_TRUE(sweep) << error;
    KeepingSink inTurn;
    // The last argument is the number of threads; one thread gives the reference order.
    RenderAnimation(PassInputs{}, *sweep, 60, 50, inTurn, {}, 1);
    ASSERT_EQ(inTurn.pictures.size(), 7u);
    // Neighbouring frames have to differ, or frames handed over in the wrong order would go
    // unnoticed in the comparison below.
    EXPECT_NE(inTurn.pictures[0], inTurn.pictures[1]);
    for (const int threads : {2, 3, 8}) {
        SCOPED_TRACE(threads);
        KeepingSink sideBySide;
        std::vector<int> told;
        const AnimationReport report = RenderAnimation(
            PassInputs{}, *sweep, 60, 50, sideBySide,
            [&](int done, int) {
                told.push_back(done);
                // The run is stopped at 5 of 7 frames. Threads may by then have drawn later
                // frames, but none of those may reach the sink or be told as progress.
                return done < 5;
            },
            threads);
        EXPECT_EQ(told, (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_EQ(report.framesDone, 5);
        EXPECT_TRUE(sideBySide.finished);
        // Only as many reference frames are read as the sink holds, so the five kept are compared
        // with the first five of the seven.
        EXPECT_TRUE(std::equal(sideBySide.pictures.begin(), sideBySide.pictures.end(),
                               inTurn.pictures.begin()));
        EXPECT_EQ(sideBySide.pictures.size(), 5u);
    }
}

class FolderFrames : public RenderTest {};

// Many frames drawn side by side and written where they are drawn, also when
// drawing stops part way: the folder holds every frame handed on (and those
// under way at the stop), each the PNG of the frame drawn as a single
// picture with its own surface in it, and nothing else.
TEST_F(FolderFrames, HoldEveryFrameWholeAndNothingElse) {
    std::string error;
    const auto sweep = ParseOrbitText("360:41", error);
    ASSERT_TRUE(sweep) << error;
    // Each frame on a drawing state of its own, as a single picture.
    std::vector<Picture> singles;
    for (int i = 0; i < sweep->frames; ++i) {
        OffscreenRequest request;
        request.width = 40;
        request.height = 30;
        // The inputs come from the same function for the single pictures here and for the surface
        // text looked for below, so a frame's picture and its text are checked against one set of
        // values.
        request.inputs = FrameInputs(PassInputs{}, *sweep, i);
        JobControl control;
        const OffscreenResult single = DrawOffscreen(request, control);
        ASSERT_TRUE(single.draw);
        singles.push_back(FromSurface(single.draw->Surface));
    }
    EXPECT_NE(singles[0], singles[1]);
    // 41 lets the sweep run to its end, 1 stops it after the first frame, and 17 and 33 stop it
    // part way while two threads are at work.
    for (const int stopAfter : {41, 1, 17, 33}) {
        SCOPED_TRACE(stopAfter);
        fs::remove_all(dir_ / "frames");
        fs::create_directories(dir_ / "frames");
        const auto folder = OpenAnimationOutput(File("frames"), sweep->frames, 40, 30, 25, error);
        ASSERT_TRUE(folder) << error;
        const AnimationReport report = RenderAnimation(
            PassInputs{}, *sweep, 40, 30, *folder, [&](int done, int) { return done < stopAfter; },
            2);
        EXPECT_EQ(report.sinkError, "");
        // The report counts frames handed on, which is exact. The number of files may be higher,
        // because a frame under way at the stop is still written.
        EXPECT_EQ(report.framesDone, stopAfter);
        int files = 0;
        for (int i = 0; i < sweep->frames; ++i) {
            SCOPED_TRACE(i);
            const fs::path frame = dir_ / "frames" / FrameFileName(i, sweep->frames);
            if (!fs::exists(frame)) {
                // A missing file is allowed only from the stop onwards. With stopAfter 17, indexes
                // 0 to 16 must all be there, while 17 and later may or may not be.
                EXPECT_GE(i, stopAfter);
                continue;
            }
            ++files;
            EXPECT_EQ(ReadPng(frame), singles[static_cast<std::size_t>(i)]);
            const std::string text = PictureSurfaceText(FrameInputs(PassInputs{}, *sweep, i));
            // The text is searched for in the raw bytes, so it must be stored in the PNG
            // uncompressed.
            EXPECT_NE(Slurp(frame).find(text), std::string::npos);
        }
        EXPECT_GE(files, stopAfter);
        // Every entry in the folder must be one of the frames counted above, so a leftover
        // temporary file would show up here.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "frames"), fs::directory_iterator()),
                  files);
    }
}

TEST(AnimationApi, FrameValuesRunFromFromToTo) {
    AnimationSweep sweep;
    sweep.constant = FindUserConstant("t");
    sweep.from = 0.1;
    sweep.to = 0.7;
    sweep.frames = 7;
    // Both ends are compared exactly. The frames between them, in steps of 0.6 / 6 = 0.1, are
    // allowed a rounding error.
    EXPECT_EQ(FrameConstant(sweep, 0), 0.1);
    EXPECT_EQ(FrameConstant(sweep, 6), 0.7);
    for (int i = 1; i < 6; ++i)
        EXPECT_NEAR(FrameConstant(sweep, i), 0.1 + 0.1 * i, 1e-15);
    const PassInputs inputs = FrameInputs(PassInputs{}, sweep, 6);
    EXPECT_EQ(inputs.settings.t.value, 0.7);
    // Only the swept constant changes; the other inputs keep the values they were given.
    EXPECT_EQ(inputs.settings.k.value, 0.0);
    EXPECT_EQ(inputs.Alfa, PassInputs{}.Alfa);
    // A range as wide as the doubles gives finite frames, evenly spaced.
    sweep.from = -1e308;
    sweep.to = 1e308;
    sweep.frames = 5;
    // TO - FROM would be 2e308, beyond the largest double of about 1.8e308, so a step taken from
    // that difference would be infinite. Weighting the two ends avoids it: frame 1 is -1e308 * 3/4
    // + 1e308 * 1/4 = -5e307.
    const double expected[] = {-1e308, -5e307, 0.0, 5e307, 1e308};
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(FrameConstant(sweep, i), expected[i]) << i;
}

// A picture of many colours: every pixel its own.
PixelSurface Rainbow(int width, int height) {
    PixelSurface surface;
    surface.Resize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each row is found through Row(), as rows may be padded; inside a row a pixel takes
            // three bytes.
            std::uint8_t* px = surface.Row(y) + 3 * x;
            // Red alone tells the column and green the row, as long as neither wraps past 255. At
            // 40x30 the largest values are 39 * 6 = 234, 29 * 8 = 232 and 68 * 3 = 204. Widths
            // above 43 or heights above 32 would wrap.
            px[0] = static_cast<std::uint8_t>(x * 6);
            px[1] = static_cast<std::uint8_t>(y * 8);
            px[2] = static_cast<std::uint8_t>((x + y) * 3);
        }
    return surface;
}

class GifFrames : public RenderTest {};

TEST_F(GifFrames, AFrameOfManyColoursIsReducedAndTheNextAreExactAgain) {
    InProcessPass pass;
    CountingHost host;
    RunInProcess({"--size=40x30", "-o", "unused.png"}, pass, host);
    const PixelSurface rainbow = Rainbow(40, 30); // 1200 colours
    GifWriter gif;
    ASSERT_EQ(gif.Open(File("a.gif"), 40, 30, 4), "");
    ASSERT_EQ(gif.Add(pass.draw.Surface), "");
    // A GIF colour map holds at most 256 colours, so this frame cannot be stored exactly.
    ASSERT_EQ(gif.Add(rainbow), "");
    ASSERT_EQ(gif.Add(pass.draw.Surface), "");
    ASSERT_EQ(gif.Close(), "");
    EXPECT_EQ(gif.QuantizedFrames(), 1);

    const std::vector<Picture> frames = DecodeGif(File("a.gif"));
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], FromSurface(pass.draw.Surface));
    // This frame is drawn over the reduced one. Any pixel wrongly left transparent would let the
    // rainbow show through.
    EXPECT_EQ(frames[2], FromSurface(pass.draw.Surface));
    // The reduced frame is near the picture: giflib's median cut works on
    // colours of five bits a channel.
    const Picture exact = FromSurface(rainbow);
    // Two limits are kept: no channel may be off by more than 48, and the average error may be at
    // most 8. For 40 * 30 * 3 = 3600 channel values that allows a total of 28800.
    int worst = 0;
    long total = 0;
    for (std::size_t i = 0; i < exact.rgb.size(); ++i) {
        const int error = std::abs(exact.rgb[i] - frames[1].rgb[i]);
        worst = std::max(worst, error);
        total += error;
    }
    EXPECT_LE(worst, 48);
    EXPECT_LE(total, 8 * static_cast<long>(exact.rgb.size()));
}

TEST_F(GifFrames, AGifThatCannotBeWrittenSaysSo) {
    GifWriter gif;
    EXPECT_NE(gif.Open(File("missing/a.gif"), 10, 10, 4).find("cannot write"), std::string::npos);
    GifWriter empty;
    ASSERT_EQ(empty.Open(File("empty.gif"), 10, 10, 4), "");
    // Opening succeeds, so it is Close that has to report a GIF without a single frame.
    EXPECT_EQ(empty.Close(), "cannot write " + File("empty.gif") + ": no frame was drawn");
}

} // namespace
