// Any bytes as the fourteen input texts of a drawing pass, one per line in
// the order of PassInputs: X1, X2, Y1, Y2, R1, R2, S1, S2, RovX, RovY, RovZ,
// Alfa, Beta, D. Lines past the fourteenth are ignored; texts that the input
// does not reach keep the control panel's initial texts. The pass draws into
// a 500 x 500 picture, as the program's view window has it. A "^" in a
// formula is read as "*" (see LLVMFuzzerTestOneInput).
//
// What must hold for every input:
// - the pass ends: finished, at one error box with a known message, or with
//   an arithmetic fault;
// - the picture holds only the colours of the pass (and the zero bytes of a
//   picture that a fault left uncleared), never the filler's marker colour;
// - a pass that draws no quad leaves the picture of one colour;
// - where the pass is short enough to run again without its shortcuts, that
//   run ends the same way with the same picture and drawing state;
// - the exact view of the same texts ends too: finished, at one error box
//   with a known message, or with an arithmetic fault, its holes counted.
#include "FuzzCheck.h"

#include "core/FloatFault.h"
#include "core/Messages.h"
#include "view/Draw3D.h"
#include "view/DrawingPass.h"
#include "view/PassInputs.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

using fuzzing::OneOf;
using fuzzing::Require;

constexpr int kPictureSize = 500;
// Passes of at most this many layers are run a second time without shortcuts.
constexpr std::int64_t kComparedLayers = 8;

class Host : public PassHost {
  public:
    void LayerDone() override { ++layersDone; }
    void ShowError(const std::string& message) override {
        ++errorBoxes;
        lastError = message;
    }
    std::int64_t layersDone = 0;
    int errorBoxes = 0;
    std::string lastError;
};

struct Run {
    explicit Run(TDraw3D& state) : draw(state) {}
    TDraw3D& draw;
    Host host;
    PassStats stats;
    PassResult result;
    std::optional<FloatFaultKind> fault;
};

// A drawing state as the program starts with it, over the storage of the
// last input's picture: allocating a new picture for every input would cost
// more than many a pass.
TDraw3D& FreshDraw(TDraw3D& draw) {
    PixelSurface picture = std::move(draw.Surface);
    draw = TDraw3D{};
    draw.Surface = std::move(picture);
    draw.SetImageSize(kPictureSize, kPictureSize);
    return draw;
}

void RunPass(Run& run, const PassInputs& inputs, const PassTuning& tuning) {
    try {
        run.result = RunDrawingPass(run.draw, inputs, run.host, &run.stats, tuning);
    } catch (const FloatFault& fault) {
        run.fault = fault.Kind();
    }
}

PassInputs Split(std::string_view data) {
    PassInputs in;
    std::string* const texts[] = {&in.X1, &in.X2,   &in.Y1,   &in.Y2,   &in.R1,   &in.R2,   &in.S1,
                                  &in.S2, &in.RovX, &in.RovY, &in.RovZ, &in.Alfa, &in.Beta, &in.D};
    std::size_t field = 0;
    while (field < std::size(texts) && !data.empty()) {
        const std::size_t end = data.find('\n');
        *texts[field++] = std::string(data.substr(0, end));
        data = end == data.npos ? std::string_view() : data.substr(end + 1);
    }
    return in;
}

// A pixel's three bytes (blue, green, red) as one number.
inline std::uint32_t PixelCode(const std::uint8_t* px) {
    return px[0] | std::uint32_t{px[1]} << 8 | std::uint32_t{px[2]} << 16;
}

constexpr std::uint32_t ColourCode(Color c) {
    return c.blue | std::uint32_t{c.green} << 8 | std::uint32_t{c.red} << 16;
}

// Whether every pixel has one of the pass's colours, and whether all are alike.
FUZZ_UNINSTRUMENTED void ScanPicture(const PixelSurface& s, bool& passColours, bool& uniform) {
    constexpr std::uint32_t background = ColourCode(PassColor::Background);
    constexpr std::uint32_t front = ColourCode(PassColor::Front);
    constexpr std::uint32_t back = ColourCode(PassColor::Back);
    constexpr std::uint32_t edge = ColourCode(PassColor::Edge);
    const std::uint32_t first = PixelCode(s.Row(0));
    passColours = true;
    uniform = true;
    for (int y = 0; y < s.Height(); ++y) {
        const std::uint8_t* row = s.Row(y);
        for (int x = 0; x < s.Width(); ++x) {
            const std::uint32_t code = PixelCode(row + 3 * x);
            passColours &= code == background || code == front || code == back || code == edge;
            uniform &= code == first;
        }
    }
}

void CheckRun(const Run& run, std::string_view data) {
    if (run.fault) {
        Require(run.host.errorBoxes == 0, "error box before a fault", data);
    } else if (run.result.outcome == PassOutcome::Finished) {
        Require(run.host.errorBoxes == 0, "error box in a finished pass", data);
        Require(run.result.message.empty(), "message in a finished pass", data);
    } else {
        using namespace FormulaMessage;
        using namespace PassMessage;
        Require(run.host.errorBoxes == 1, "not exactly one error box", data);
        Require(run.host.lastError == run.result.message, "error box and result disagree", data);
        Require(OneOf(run.result.message,
                      {BadExpression, BadNumber, BadExpressionEval, DivisionByZero, BadPowerBase,
                       BadLogArgument, UndefinedTangent, NegativeSqrtArgument, BadArcSinArgument,
                       BadArcCosArgument, BadFactorialArgument, RStepTooSmall, SStepTooSmall,
                       RLimitsReversed, DepthStepTooSmall}),
                "unknown message", data);
    }
    Require(run.host.layersDone <= run.stats.levels, "more layers shown than drawn", data);
    Require(run.stats.layers <= run.stats.levels, "more layers counted than passed", data);

    bool passColours = false;
    bool uniform = false;
    ScanPicture(run.draw.Surface, passColours, uniform);
    Require(passColours, "pixel of a foreign colour", data);
    if (run.stats.quads == 0) Require(uniform, "picture drawn without a quad", data);
}

// The exact view: shaded colours, so no check of the picture's colours.
void CheckExactRun(const Run& run, std::string_view data) {
    if (run.fault) {
        Require(run.host.errorBoxes == 0, "exact: error box before a fault", data);
    } else if (run.result.outcome == PassOutcome::Finished) {
        Require(run.host.errorBoxes == 0, "exact: error box in a finished pass", data);
    } else {
        using namespace FormulaMessage;
        using namespace PassMessage;
        Require(run.result.outcome == PassOutcome::Error, "exact: cancelled by itself", data);
        Require(run.host.errorBoxes == 1, "exact: not exactly one error box", data);
        Require(run.host.lastError == run.result.message, "exact: error box and result disagree",
                data);
        // Besides the inputs' messages, a surface with no face ends at its
        // first hole's message.
        const bool atHole = !OneOf(run.result.message, {BadExpression, BadNumber, RStepTooSmall,
                                                        SStepTooSmall, RLimitsReversed});
        Require(!atHole || OneOf(run.result.message,
                                 {BadExpressionEval, DivisionByZero, BadPowerBase, BadLogArgument,
                                  UndefinedTangent, NegativeSqrtArgument, BadArcSinArgument,
                                  BadArcCosArgument, BadFactorialArgument,
                                  FloatFaultMessage::DivisionByZero, FloatFaultMessage::Overflow,
                                  FloatFaultMessage::InvalidOperation}),
                "exact: unknown message", data);
        Require(!atHole || (run.result.undefined.count > 0 &&
                            run.result.undefined.message == run.result.message),
                "exact: an error at no hole", data);
    }
    Require(run.host.layersDone <= run.stats.layers, "exact: more batches shown than drawn", data);
    const UndefinedPoints& holes = run.result.undefined;
    Require(holes.count == 0 || !holes.message.empty(), "exact: hole without a message", data);
}

bool SameEnd(const Run& a, const Run& b) {
    if (a.fault != b.fault) return false;
    if (a.fault) return true;
    return a.result.outcome == b.result.outcome && a.result.message == b.result.message;
}

FUZZ_UNINSTRUMENTED bool SamePicture(const PixelSurface& a, const PixelSurface& b) {
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.Row(y), b.Row(y), 3 * static_cast<std::size_t>(a.Width())) != 0)
            return false;
    return true;
}

bool SameState(const TDraw3D& a, const TDraw3D& b) {
    const double sa[] = {a.ParR.Value, a.ParS.Value, a.CornerA.x, a.CornerA.y, a.CornerA.z};
    const double sb[] = {b.ParR.Value, b.ParS.Value, b.CornerA.x, b.CornerA.y, b.CornerA.z};
    return std::memcmp(sa, sb, sizeof sa) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PassInputs inputs = Split(text);
    // A power multiplies its factors out one at a time, up to 2^31 of them,
    // which at every grid point of a pass can add up to hours by design.
    // Multiplication stands in for it: the pass sees the same kinds of
    // formulas, and powers are left to the formula target.
    for (std::string* formula : {&inputs.RovX, &inputs.RovY, &inputs.RovZ})
        std::replace(formula->begin(), formula->end(), '^', '*');

    static TDraw3D fastDraw, plainDraw, exactDraw;
    PassInputs exactInputs = inputs;
    exactInputs.settings.mode = DrawMode::Exact;
    Run exact(FreshDraw(exactDraw));
    RunPass(exact, exactInputs, PassTuning{});
    CheckExactRun(exact, text);

    Run fast(FreshDraw(fastDraw));
    RunPass(fast, inputs, PassTuning{});
    CheckRun(fast, text);

    if (fast.stats.levels <= kComparedLayers) {
        Run plain(FreshDraw(plainDraw));
        RunPass(plain, inputs, PassTuning{false, false});
        CheckRun(plain, text);
        Require(SameEnd(fast, plain), "shortcuts change how the pass ends", text);
        Require(fast.stats.layers == plain.stats.layers, "shortcuts change the layers", text);
        Require(fast.stats.levels == plain.stats.levels, "shortcuts change the levels", text);
        Require(fast.stats.quads == plain.stats.quads, "shortcuts change the quads", text);
        Require(SamePicture(fast.draw.Surface, plain.draw.Surface), "shortcuts change the picture",
                text);
        Require(SameState(fast.draw, plain.draw), "shortcuts change the drawing state", text);
    }
    return 0;
}
