// Every file linpersp-render writes is written atomically: the old file or
// the whole new one, whoever else writes it at the same time, links written
// through, and the real cause named when it cannot be written.
#include "RenderTestSupport.h"
#include "SmallFileSystem.h"
#include "surfacefiles/SurfaceFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace render_test;

class AtomicOutput : public RenderTest {
  protected:
    // The order of a directory listing is unspecified, so the names are sorted to be compared with
    // a fixed list. Subfolders are listed by name but not entered.
    std::vector<std::string> Names(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The three files of one writer, each drawn from its own view angle.
std::string WriterArgs(int writer, const std::string& stem) {
    // The angle differs for each writer, from 20 for writer 0 to 20 + 7 * 19 = 153 for writer 19,
    // so a file can be traced to the run that wrote it.
    return "--size 120x90 --alpha " + std::to_string(20 + 7 * writer) + " -o " +
           Quoted(stem + ".png") + " --svg " + Quoted(stem + ".svg") + " --save-surface " +
           Quoted(stem + ".lps");
}

TEST_F(AtomicOutput, ConcurrentWritersEachLeaveAWholeFileOfTheirOwn) {
    constexpr int kWriters = 20;
    constexpr int kRounds = 4;
    // What each writer writes when it writes alone.
    std::vector<std::string> png, svg, lps;
    for (int w = 0; w < kWriters; ++w) {
        const std::string stem = File(("alone-" + std::to_string(w)).c_str());
        ASSERT_EQ(Render(WriterArgs(w, stem)).status, 0);
        png.push_back(Slurp(stem + ".png"));
        svg.push_back(Slurp(stem + ".svg"));
        lps.push_back(Slurp(stem + ".lps"));
    }
    // If the angle made no difference, any mixture of writers would pass for a whole file.
    ASSERT_NE(png.front(), png.back());
    fs::create_directory(dir_ / "shared");
    // The shared files get a folder of their own, so that its listing holds neither the reference
    // files nor the captured error output.
    const std::string stem = (dir_ / "shared" / "picture").string();
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        std::string all;
        for (int w = 0; w < kWriters; ++w)
            all += std::string("'") + LINPERSP_RENDER + "' " + WriterArgs(w, stem) + " & ";
        // Each command ends in "&", so one shell starts all twenty side by side and then waits for
        // them. A plain wait returns 0 whatever the writers returned, so a failed writer shows
        // only through the error output checked next.
        ASSERT_EQ(std::system(("(" + all + "wait) 2>'" + File("err") + "'").c_str()), 0);
        EXPECT_EQ(Slurp(File("err")), "");
        // Any writer may come last, and the three files may come from different writers. What
        // matters is that each one equals some writer's complete file.
        EXPECT_NE(std::find(png.begin(), png.end(), Slurp(stem + ".png")), png.end());
        EXPECT_NE(std::find(svg.begin(), svg.end(), Slurp(stem + ".svg")), svg.end());
        EXPECT_NE(std::find(lps.begin(), lps.end(), Slurp(stem + ".lps")), lps.end());
        EXPECT_EQ(Names(dir_ / "shared"),
                  (std::vector<std::string>{"picture.lps", "picture.png", "picture.svg"}));
    }
}

TEST_F(AtomicOutput, SymbolicLinksAreWrittenThrough) {
    fs::create_directory(dir_ / "real");
    for (const char* name : {"p.png", "d.svg", "s.lps"}) {
        std::ofstream(dir_ / "real" / name) << "old";
        // The link target is relative and is resolved from the folder of the link, so it points to
        // the file just made in "real".
        fs::create_symlink(fs::path("real") / name, dir_ / name);
    }
    const Outcome o = RenderArgs({"-o", File("p.png"), "--svg", File("d.svg"), "--save-surface",
                                  File("s.lps"), "--size=60x40"});
    ASSERT_EQ(o.status, 0) << o.err;
    // Renaming a finished file onto the link's own path would replace the link with a plain file.
    for (const char* name : {"p.png", "d.svg", "s.lps"})
        EXPECT_TRUE(fs::is_symlink(dir_ / name)) << name;
    EXPECT_EQ(ReadPng(dir_ / "real" / "p.png").width, 60);
    EXPECT_EQ(Slurp(dir_ / "real" / "d.svg").rfind("<?xml", 0), 0u);
    EXPECT_TRUE(ReadSurfaceFile((dir_ / "real" / "s.lps").string()).texts);
    // A temporary file left beside the real targets would appear in this list.
    EXPECT_EQ(Names(dir_ / "real"), (std::vector<std::string>{"d.svg", "p.png", "s.lps"}));
}

TEST_F(AtomicOutput, LongNamesSaveAndDirectoriesAreRefused) {
    // Names as long as a folder takes, with the ending.
    const std::string longest(251, 'l');
    const Outcome saved = RenderArgs({"--size=30x20", "-o", File((longest + ".png").c_str()),
                                      "--svg", File((longest + ".svg").c_str()), "--save-surface",
                                      File((longest + ".lps").c_str())});
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(Names(dir_).size(), 5u); // and out, err

    for (const char* name : {"dir.png", "dir.svg", "dir.lps", "frames"})
        fs::create_directory(dir_ / name);
    const Outcome refused = RenderArgs({"--size=30x20", "-o", File("dir.png"), "--svg",
                                        File("dir.svg"), "--save-surface", File("dir.lps")});
    // All three refusals are looked for in one run, so the first failure must not keep the other
    // outputs from being tried.
    EXPECT_EQ(refused.status, 1);
    for (const char* name : {"dir.svg", "dir.png", "dir.lps"})
        EXPECT_NE(
            refused.err.find("linpersp-render: cannot write " + File(name) + ": Is a directory\n"),
            std::string::npos)
            << refused.err;
}

TEST_F(AtomicOutput, AFullDeviceIsNamedAsTheCause) {
    // /dev/full can be opened, but each write to it fails for lack of space, so the cause arises
    // while writing and not on opening.
    const Outcome o = RenderArgs({"--size=300x300", "-o", File("p.png"), "--svg", "/dev/full"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "linpersp-render: cannot write /dev/full: No space left on device\n");
    // The picture is still written whole although the other output failed.
    EXPECT_EQ(ReadPng(File("p.png")).width, 300);
}

// A small file system of its own fills up: every old file stays whole and
// no temporary file is left. Needs the right to mount.
TEST_F(AtomicOutput, AFullDiskLeavesEveryOldFileWhole) {
    const fs::path small = dir_ / "small";
    SmallFileSystem disk(small);
    if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a small file system";
    const std::string ppm = (small / "p.ppm").string();
    const std::string png = (small / "p.png").string();
    // The old files are written while there is still room; their bytes are the reference for the
    // check after the disk has filled up.
    ASSERT_EQ(RenderArgs({"--size=40x40", "-o", ppm}).status, 0);
    ASSERT_EQ(RenderArgs({"--size=40x40", "-o", png}).status, 0);
    const std::string oldPpm = Slurp(ppm), oldPng = Slurp(png);
    // The rest of the space taken, block by block.
    std::system(
        ("dd if=/dev/zero of='" + (small / "filler").string() + "' bs=1024 2>/dev/null").c_str());
    const Outcome big = RenderArgs({"--size=200x200", "-o", ppm});
    const Outcome frames =
        RenderArgs({"--size=200x200", "-o", png, "--frames", (small / "frames").string(), "--svg",
                    (small / "d.svg").string()});
    // Everything needed from the small disk is read before it is unmounted, and the checks come
    // after, so a failed one cannot leave it mounted.
    const std::vector<std::string> names = Names(small);
    const std::string keptPpm = Slurp(ppm), keptPng = Slurp(png);
    disk.Unmount();
    EXPECT_EQ(big.status, 1);
    EXPECT_EQ(big.err, "linpersp-render: cannot write " + ppm + ": No space left on device\n");
    EXPECT_EQ(frames.status, 1);
    EXPECT_NE(frames.err.find("No space left on device"), std::string::npos) << frames.err;
    // The message must name the full disk and not blame the PNG encoding that was cut short by it.
    EXPECT_EQ(frames.err.find("PNG"), std::string::npos) << frames.err;
    EXPECT_EQ(keptPpm, oldPpm);
    EXPECT_EQ(keptPng, oldPng);
    // The frames written before the disk was full stay; nothing else is there.
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) { return n.rfind(".lp", 0) == 0; }),
              0);
}

} // namespace
