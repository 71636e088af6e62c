// The classic view, the exact view and the mesh export sweep r and s alike:
// for any limits and density, all three refuse with the same message or take
// the same values.
#include "core/FloatFault.h"
#include "core/Messages.h"
#include "meshexport/MeshGrid.h"
#include "view/Draw3D.h"
#include "view/DrawingPass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What a sweep came to: its message, or the values of r and of s it took.
struct Taken {
    std::string message;
    std::vector<double> r, s;
};

// Asked at each grid point of a pass's first sweep with the parameters set
// there, this host notes the values of r, and those of s in the first row,
// until the first layer.
class SweepHost : public PassHost {
  public:
    explicit SweepHost(const TDraw3D& draw) : draw_(draw) {}

    void ShowError(const std::string&) override {}
    bool CutLayer() override {
        layers_ = true;
        return false;
    }
    void LayerDone() override { layers_ = true; }
    bool Cancelled() override {
        if (layers_) return false;
        const double r = draw_.ParR.Value;
        if (taken.r.empty() || taken.r.back() != r) taken.r.push_back(r);
        if (taken.r.size() == 1) taken.s.push_back(draw_.ParS.Value);
        return false;
    }

    Taken taken;

  private:
    const TDraw3D& draw_;
    bool layers_ = false;
};

Taken Drawn(PassInputs inputs, DrawMode mode) {
    inputs.settings.mode = mode;
    // One thread asks at every point, in the order of the grid.
    inputs.settings.threads = 1;
    TDraw3D draw;
    draw.SetImageSize(60, 40);
    SweepHost host(draw);
    try {
        const PassResult result = RunDrawingPass(draw, inputs, host);
        if (result.outcome == PassOutcome::Error) return {result.message, {}, {}};
    } catch (const FloatFault& fault) {
        return {fault.what(), {}, {}};
    }
    return host.taken;
}

// The mesh's points are x = r, y = s.
Taken Exported(const PassInputs& inputs) {
    MeshGrid grid;
    Taken taken;
    try {
        taken.message = SampleMeshGrid(inputs, grid);
    } catch (const FloatFault& fault) {
        taken.message = fault.what();
    }
    if (!taken.message.empty()) return taken;
    for (std::size_t i = 0; i < grid.rows; ++i)
        taken.r.push_back(grid.points[grid.Index(i, 0)].x);
    for (std::size_t j = 0; j < grid.columns; ++j)
        taken.s.push_back(grid.points[grid.Index(0, j)].y);
    return taken;
}

std::vector<double> WithoutLast(std::vector<double> values) {
    if (!values.empty()) values.pop_back();
    return values;
}

TEST(ParameterSweep, ViewsAndMeshExportRefuseOrTakeTheSameValues) {
    const char* const overflow = "Floating point overflow";
    const struct {
        const char* what;
        const char *r1, *r2, *s1, *s2;
        MeshDensity mesh;
        const char* message; // null: accepted, with so many values of r and s
        std::size_t rValues = 0, sValues = 0;
    } cases[] = {
        {"normal", "0", "1", "0", "3", {4, 3}, nullptr, 5, 4},
        {"reversed s: one value", "0", "1", "3", "0", {4, 3}, nullptr, 5, 1},
        {"rounding shortens each step of s",
         "0",
         "1",
         "1",
         "1.000000000000666",
         {4, 2000},
         nullptr,
         5,
         3000},
        {"reversed r", "1", "0", "0", "3", {4, 3}, PassMessage::RLimitsReversed},
        {"reversed r, classic density", "6.28", "0", "3.14", "6.28", kDefaultMesh,
         PassMessage::RLimitsReversed},
        {"reversed r, one step", "1", "0", "0", "3", {1, 3}, PassMessage::RLimitsReversed},
        {"zero step of r", "1", "1", "0", "3", {4, 3}, PassMessage::RStepTooSmall},
        {"zero step of s", "0", "1", "2", "2", {4, 3}, PassMessage::SStepTooSmall},
        {"reversed s, one step", "0", "1", "3", "0", {4, 1}, PassMessage::SStepTooSmall},
        {"r step below rounding",
         "1e15",
         "1000000000000001",
         "0",
         "3",
         {80, 3},
         PassMessage::RStepTooSmall},
        {"s step below rounding",
         "0",
         "1",
         "1e16",
         "10000000000000001",
         {4, 3},
         PassMessage::SStepTooSmall},
        {"s is met before r", "1", "0", "2", "2", {4, 3}, PassMessage::SStepTooSmall},
        {"huge count of r", "0", "1", "0", "3", {100000, 3}, PassMessage::RStepTooSmall},
        {"huge count of s", "0", "1", "0", "3", {4, 100000}, PassMessage::SStepTooSmall},
        {"infinite limit", "0", "1e400", "0", "3", {4, 3}, overflow},
        {"span beyond a double", "-1e308", "1e308", "0", "3", {4, 3}, overflow},
        {"the value beyond the last overflows", "0", "1", "1e308", "1.79e308", {4, 3}, overflow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PassInputs inputs;
        inputs.RovX = "r";
        inputs.RovY = "s";
        inputs.RovZ = "r";
        inputs.R1 = std::string(c.r1);
        inputs.R2 = std::string(c.r2);
        inputs.S1 = std::string(c.s1);
        inputs.S2 = std::string(c.s2);
        inputs.settings.mesh = c.mesh;
        const Taken classic = Drawn(inputs, DrawMode::Classic);
        const Taken exact = Drawn(inputs, DrawMode::Exact);
        const Taken mesh = Exported(inputs);
        if (c.message) {
            EXPECT_EQ(classic.message, c.message);
            EXPECT_EQ(exact.message, c.message);
            EXPECT_EQ(mesh.message, c.message);
            continue;
        }
        EXPECT_EQ(classic.message, "");
        EXPECT_EQ(exact.message, "");
        EXPECT_EQ(mesh.message, "");
        EXPECT_EQ(classic.r.size(), c.rValues);
        EXPECT_EQ(classic.s.size(), c.sValues);
        // The exact view and the mesh take one value more of each, a step
        // beyond, for the far corners of the last quads.
        EXPECT_EQ(WithoutLast(exact.r), classic.r);
        EXPECT_EQ(WithoutLast(exact.s), classic.s);
        EXPECT_EQ(mesh.r, exact.r);
        EXPECT_EQ(mesh.s, exact.s);
    }
}

} // namespace
