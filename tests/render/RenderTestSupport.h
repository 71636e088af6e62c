// Running linpersp-render as a user runs it, the same drawing in-process, and
// reading the pictures it writes.
#pragma once

#include "commandline/RenderOptions.h"
#include "view/Draw3D.h"
#include "view/DrawingPass.h"

#include <gtest/gtest.h>
#include <png.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace render_test {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// An argument as the shell should pass it on.
inline std::string Quoted(const std::string& arg) {
    std::string q = "'";
    for (const char c : arg) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

// A picture as rows of red, green, blue bytes.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    bool operator==(const Picture&) const = default;
};

inline Picture FromSurface(const PixelSurface& surface) {
    Picture p{surface.Width(), surface.Height(), {}};
    p.rgb.reserve(static_cast<std::size_t>(p.width) * p.height * 3);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::uint8_t* px = surface.Row(y) + 3 * x;
            p.rgb.insert(p.rgb.end(), {px[2], px[1], px[0]});
        }
    return p;
}

// A binary PPM as linpersp-render writes it; an empty picture if it is none.
inline Picture ReadPpm(const fs::path& path) {
    const std::string bytes = Slurp(path);
    Picture p;
    int maxValue = 0;
    int consumed = 0;
    if (std::sscanf(bytes.c_str(), "P6 %d %d %d%n", &p.width, &p.height, &maxValue, &consumed) !=
            3 ||
        maxValue != 255)
        return {};
    const std::size_t start = static_cast<std::size_t>(consumed) + 1; // one blank after 255
    const std::size_t size = static_cast<std::size_t>(p.width) * p.height * 3;
    if (bytes.size() != start + size) return {};
    p.rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
    return p;
}

// An 8-bit RGB PNG decoded with libpng; an empty picture if it is none.
inline Picture ReadPng(const fs::path& path) {
    Picture p;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return p;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_stdio(&image, file)) {
        image.format = PNG_FORMAT_RGB;
        std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
        if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
            p.width = static_cast<int>(image.width);
            p.height = static_cast<int>(image.height);
            p.rgb = std::move(rgb);
        }
    }
    png_image_free(&image);
    std::fclose(file);
    return p;
}

// The share of pixels, among those whose 3 x 3 neighbourhood in the reference
// is one colour, that the other picture paints alike (each channel within 2
// of the reference's, for the readers' rounding of colours).
inline double AgreementAwayFromEdges(const Picture& reference, const Picture& other) {
    if (reference.width != other.width || reference.height != other.height) return 0.0;
    const int w = reference.width, h = reference.height;
    auto at = [w](const Picture& p, int x, int y, int c) {
        return static_cast<int>(p.rgb[(static_cast<std::size_t>(y) * w + x) * 3 + c]);
    };
    std::size_t inside = 0, same = 0;
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            bool flat = true;
            for (int dy = -1; dy <= 1 && flat; ++dy)
                for (int dx = -1; dx <= 1 && flat; ++dx)
                    for (int c = 0; c < 3 && flat; ++c)
                        flat = at(reference, x + dx, y + dy, c) == at(reference, x, y, c);
            if (!flat) continue;
            ++inside;
            bool alike = true;
            for (int c = 0; c < 3; ++c)
                alike = alike && std::abs(at(reference, x, y, c) - at(other, x, y, c)) <= 2;
            same += alike;
        }
    return inside == 0 ? 0.0 : static_cast<double>(same) / inside;
}

// A fresh directory per test, removed afterwards.
class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("linpersp-render-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the renderer with arguments already quoted for the shell.
    Outcome Render(const std::string& args) {
        const std::string cmd = std::string("'") + LINPERSP_RENDER + "' " + args + " >'" +
                                (dir_ / "out").string() + "' 2>'" + (dir_ / "err").string() + "'";
        const int raw = std::system(cmd.c_str());
        Outcome o;
        o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        o.out = Slurp(dir_ / "out");
        o.err = Slurp(dir_ / "err");
        return o;
    }
    // Runs the renderer with each argument passed on as it stands.
    Outcome RenderArgs(const std::vector<std::string>& args) {
        std::string line;
        for (const std::string& arg : args)
            line += Quoted(arg) + " ";
        return Render(line);
    }
    std::string File(const char* name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

// A host that only counts the layers it is told of and can act on each.
class CountingHost : public PassHost {
  public:
    void LayerDone() override {
        ++layersDone;
        if (onLayer) onLayer();
    }
    void ShowError(const std::string&) override {}

    int layersDone = 0;
    std::function<void()> onLayer;
};

// What linpersp-render draws for the input options among args, drawn here.
struct InProcessPass {
    TDraw3D draw;
    PassResult result;
    PassStats stats;
    bool fault = false;
};

inline void RunInProcess(const std::vector<std::string>& args, InProcessPass& pass, PassHost& host,
                         DrawRecorder* recorder = nullptr) {
    std::string error;
    const auto options = ParseRenderOptions(args, error);
    ASSERT_TRUE(options) << error;
    const auto gathered = GatherRenderInputs(*options, error);
    ASSERT_TRUE(gathered) << error;
    pass.draw.SetImageSize(options->width, options->height);
    pass.draw.Recorder = recorder;
    try {
        const PassInputs inputs =
            PassInputsFor(*gathered, pass.draw, options->width, options->height);
        pass.result = RunDrawingPass(pass.draw, inputs, host, &pass.stats);
    } catch (const std::exception&) {
        pass.fault = true;
    }
    pass.draw.Recorder = nullptr;
}

} // namespace render_test
