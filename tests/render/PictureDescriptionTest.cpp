// The words a picture file gives of its scene: one surface as ever, and a
// scene of several said to be one, with a sentence on each later surface.
#include "reports/PictureDescription.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PictureDescription, OneSurfaceOrAScene) {
    PassInputs inputs;
    EXPECT_EQ(PictureTitle(inputs),
              "Surface x = sin(r)*(4+2*cos(s)), y = cos(r)*(4+2*cos(s)), z = 2*sin(s)");
    const std::string one = PictureDescription(inputs);
    EXPECT_EQ(one.rfind("The parametric surface x = sin(r)*(4+2*cos(s)), ", 0), 0u) << one;
    EXPECT_EQ(one.substr(one.size() - 51), "its faces painted in depth layers from far to near.");

    SceneSurface plane{" r ", "s", "0", "-1", "1", "-2", "2", {10, 12}, {}};
    plane.look.name = "plane";
    plane.look.opacity = 0.5;
    SceneSurface hidden = plane;
    hidden.look = {};
    hidden.look.shown = false;
    inputs.more = {plane, hidden};
    EXPECT_EQ(PictureTitle(inputs), "Scene of 3 surfaces, the first x = sin(r)*(4+2*cos(s)), "
                                    "y = cos(r)*(4+2*cos(s)), z = 2*sin(s)");
    const std::string scene = PictureDescription(inputs);
    const std::string later =
        " Surface 2, plane, is x = r, y = s, z = 0, for r from -1 to 1 and s from -2 to 2, a "
        "mesh of 10 by 12 steps, see-through. Surface 3 is x = r, y = s, z = 0, for r from -1 "
        "to 1 and s from -2 to 2, a mesh of 10 by 12 steps, hidden.";
    EXPECT_EQ(scene, "A scene of 3 surfaces. The first is the p" + one.substr(5) + later);
}

} // namespace
