// linpersp-render --frames: the picture after every layer.
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace render_test;

class Frames : public RenderTest {
  protected:
    // The frame files in the directory, in name order.
    static std::vector<fs::path> FrameFiles(const fs::path& dir) {
        // directory_iterator gives entries in no fixed order, so they are sorted. The zero-padded
        // numbers make name order the same as layer order. Every entry is taken, so a stray file
        // would upset the counts below.
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(dir))
            files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }
};

// Reads the number after the "layers" key, or gives -1 when the key is absent, which no count of
// files can equal. stoll stops at the comma, so "70, ..." gives 70.
long long JsonLayers(const std::string& json) {
    const std::string key = "\"layers\": ";
    const std::size_t at = json.find(key);
    return at == std::string::npos ? -1 : std::stoll(json.substr(at + key.size()));
}

TEST_F(Frames, TorusGivesOneFramePerLayerEachAsThePassLeftIt) {
    // A directory two levels below one that exists is made.
    const fs::path frames = dir_ / "new" / "frames";
    const std::vector<std::string> args = {"--json", "--frames", frames.string(), "-o",
                                           File("final.ppm")};
    const Outcome o = RenderArgs(args);
    ASSERT_EQ(o.status, 0) << o.err;

    // The picture at every layer, drawn here.
    InProcessPass pass;
    std::vector<Picture> expected;
    CountingHost host;
    // The callback must be set before the pass runs. It takes a copy of the picture at each layer,
    // because the pass goes on drawing on the same surface.
    host.onLayer = [&] { expected.push_back(FromSurface(pass.draw.Surface)); };
    RunInProcess(args, pass, host);

    const std::vector<fs::path> files = FrameFiles(frames);
    EXPECT_EQ(static_cast<long long>(files.size()), JsonLayers(o.out)) << o.out;
    EXPECT_EQ(JsonLayers(o.out), 70);
    // Fatal, because the loop uses one index for both lists.
    ASSERT_EQ(files.size(), expected.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "layer-%04zu.png", i + 1);
        // Names are numbered from 1 without gaps, so index 0 must be layer-0001.png.
        EXPECT_EQ(files[i].filename(), name);
        EXPECT_TRUE(ReadPng(files[i]) == expected[i]) << files[i];
    }
    // The last frame is the finished picture, and the earlier ones are not.
    const Picture final = ReadPpm(File("final.ppm"));
    ASSERT_EQ(final.width, 500);
    // The finished picture was written as PPM and the frames as PNG, so this also shows that both
    // formats hold the same pixels.
    EXPECT_TRUE(ReadPng(files.back()) == final);
    EXPECT_FALSE(ReadPng(files[files.size() / 2]) == final);
}

TEST_F(Frames, OneFramePerReportedLayer) {
    // Covers passes that finish, stop early or never reach a layer. In the case of rows far apart
    // in depth, some layers are counted but draw nothing and get no frame, so there are fewer
    // files than layers.
    const struct {
        const char* name;
        std::vector<std::string> inputs;
        int status;
        bool fewerFramesThanLayers; // runs of layers that draw nothing
    } cases[] = {
        {"torus", {"--size=200x200"}, 0, false},
        {"rows far apart in depth",
         {"--fx=10*r", "--fy=s", "--fz=s", "--r1=0", "--r2=1", "--s1=0", "--s2=0.01",
          "--size=100x100"},
         0,
         true},
        {"stops in the first layer", {"--fz=sqrt(s-4)"}, 3, false},
        {"no layer at all", {"--fx=1", "--fy=1", "--fz=1"}, 0, false},
        {"stops at compiling", {"--fy=cos(r"}, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path frames = dir_ / "frames";
        // All cases use the same directory, so frames left by the previous case would be counted
        // in this one.
        fs::remove_all(frames);
        std::vector<std::string> args = c.inputs;
        args.insert(args.end(), {"--json", "--frames", frames.string()});
        const Outcome o = RenderArgs(args);
        EXPECT_EQ(o.status, c.status) << o.err;

        InProcessPass pass;
        CountingHost host;
        RunInProcess(args, pass, host);
        // The directory must exist even when the pass stops at compiling and no frame is written.
        // Listing a missing directory would also throw.
        ASSERT_TRUE(fs::is_directory(frames));
        const std::vector<fs::path> files = FrameFiles(frames);
        // The files are matched with the layer callbacks counted in this process, while the JSON
        // is matched with the pass's own count of layers. The two counts differ only in the case
        // marked in the table.
        EXPECT_EQ(static_cast<int>(files.size()), host.layersDone);
        EXPECT_EQ(JsonLayers(o.out), pass.stats.layers);
        if (c.fewerFramesThanLayers)
            EXPECT_LT(static_cast<long long>(files.size()), pass.stats.layers);
        else
            EXPECT_EQ(static_cast<long long>(files.size()), pass.stats.layers);
    }
}

TEST_F(Frames, DirectoryThatCannotBeMadeIsAFileError) {
    // A plain file in the place of a parent directory makes it impossible to create anything below
    // it.
    std::ofstream(File("plain-file")) << "x";
    const Outcome o = RenderArgs({"--frames", File("plain-file") + "/frames", "-o", File("p.png")});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("linpersp-render: cannot create"), std::string::npos) << o.err;
    // The other outputs are written all the same.
    EXPECT_EQ(ReadPng(File("p.png")).width, 500);

    // Here the path itself is a plain file, which is refused like one that lies below it.
    const Outcome file = RenderArgs({"--frames", File("plain-file")});
    EXPECT_EQ(file.status, 1);
    EXPECT_NE(file.err.find("linpersp-render: cannot create"), std::string::npos) << file.err;
}

} // namespace
