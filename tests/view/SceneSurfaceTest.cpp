/*
 * Checks how PassInputs presents a scene as numbered surfaces. Place 0 is read from and written to
 * the inputs' own texts, settings.mesh and look, while later places come from more. OneSurface
 * moves a chosen surface to place 0 of a copy and keeps the angles and settings of the scene.
 */
#include "view/PassInputs.h"

#include <gtest/gtest.h>

namespace {

SceneSurface Plane() {
    SceneSurface plane{"r", "s", "0", "-1", "1", "-1", "1", {10, 10}, {}};
    plane.look.name = "plane";
    plane.look.opacity = 0.5;
    return plane;
}

TEST(SceneSurface, TheFirstSurfaceIsTheTextsAndTheMeshOfTheInputs) {
    PassInputs inputs;
    EXPECT_EQ(inputs.SurfaceCount(), 1u);
    const SceneSurface first = inputs.Surface(0);
    EXPECT_EQ(first.RovX, inputs.RovX);
    EXPECT_EQ(first.S2, inputs.S2);
    EXPECT_EQ(first.mesh, kDefaultMesh);
    EXPECT_TRUE(first.look.IsDefault());

    // Writing place 0 must reach the separate fields, and reading it back must give an equal
    // surface, look included.
    inputs.SetSurface(0, Plane());
    EXPECT_EQ(inputs.RovZ, "0");
    EXPECT_EQ(inputs.R1, "-1");
    EXPECT_EQ(inputs.settings.mesh, (MeshDensity{10, 10}));
    EXPECT_EQ(inputs.look.name, "plane");
    EXPECT_EQ(inputs.Surface(0), Plane());
}

TEST(SceneSurface, OneSurfaceKeepsTheSceneAndTakesOnlyThatSurface) {
    PassInputs scene;
    scene.Alfa = "45";
    scene.settings.mode = DrawMode::Exact;
    scene.more.push_back(Plane());
    ASSERT_EQ(scene.SurfaceCount(), 2u);

    const PassInputs second = scene.OneSurface(1);
    EXPECT_EQ(second.SurfaceCount(), 1u);
    EXPECT_EQ(second.Surface(0), Plane());
    EXPECT_EQ(second.Alfa, "45");
    EXPECT_EQ(second.settings.mode, DrawMode::Exact);

    const PassInputs first = scene.OneSurface(0);
    EXPECT_EQ(first.Surface(0), scene.Surface(0));
    EXPECT_TRUE(first.more.empty());
    // With two surfaces the valid places are 0 and 1, so 2 is the first that must throw.
    EXPECT_THROW((void)scene.Surface(2), std::out_of_range);
}

} // namespace
