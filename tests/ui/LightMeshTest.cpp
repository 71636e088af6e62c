// A light mesh while the view is turned: which mesh a preview draws, that
// the picture kept at the end is Start's, and that the default mesh and the
// setting turned off draw every preview as it always was.
#include "ui/LightMesh.h"
#include "UiTestSupport.h"
#include "ui/ControlPanel.h"
#include "ui/DrawingSettingsMenu.h"
#include "ui/InputModel.h"
#include "ui/PassRunner.h"
#include "ui/Viewer.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace {

using std::chrono::milliseconds;

TEST(LightMesh, ScalesBothSidesByTheSquareRootOfTheTimeLeft) {
    const struct {
        MeshDensity full;
        MeshDensity last;
        int tookMs;
        MeshDensity expected;
    } cases[] = {
        // A quarter of the time: half the steps on each side.
        {{320, 80}, {320, 80}, 160, {160, 40}},
        // Measured at a light mesh: its cost per point counts.
        {{320, 80}, {160, 40}, 10, {320, 80}},
        {{320, 80}, {160, 40}, 80, {113, 28}},
        // Within the target, or nothing measured: the full mesh.
        {{320, 80}, {320, 80}, 40, {320, 80}},
        {{320, 80}, {320, 80}, 0, {320, 80}},
        // Never below the floor, nor finer than the mesh on a side.
        {{1000, 1000}, {1000, 1000}, 100000, {20, 20}},
        {{1000, 1000}, {1000, 1000}, 10000000, {20, 10}},
        {{2000, 5}, {2000, 5}, 4000, {200, 5}},
        // The default mesh, and coarser ones, are drawn as they are.
        {kDefaultMesh, kDefaultMesh, 100000, kDefaultMesh},
        {{40, 40}, {40, 40}, 100000, {40, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.full.r << "x" << c.full.s << " " << c.tookMs);
        const MeshDensity mesh =
            LightMesh(c.full, c.last, milliseconds(c.tookMs), milliseconds(40));
        EXPECT_EQ(mesh.r, c.expected.r);
        EXPECT_EQ(mesh.s, c.expected.s);
    }
}

PassInputs WithMesh(PassInputs inputs, MeshDensity mesh) {
    inputs.settings.mesh = mesh;
    return inputs;
}

// A viewer drawing the torus at mesh, whose every picture takes longer than
// the light mesh's target: a turn draws the floor's mesh.
void StartAt(Viewer& viewer, MeshDensity mesh) {
    viewer.Runner->SetLightMeshTarget(std::chrono::nanoseconds{1});
    viewer.Model.SetInputs(WithMesh(viewer.Model.Inputs(), mesh), InputModel::Step::Ends);
    viewer.Control_Panel->Start_Button->click();
}

// The view window shows Start's picture of the inputs as its own.
void ExpectStartsPicture(Viewer& viewer) {
    const ViewWindow& view = *viewer.Draw3D;
    EXPECT_EQ(view.Image->Surface(), &view.State().Surface);
    EXPECT_TRUE(PictureBytes(view.State().Surface) == ReferencePicture(viewer.Model.Inputs()));
    EXPECT_EQ(viewer.Runner->PreviewInputs(), viewer.Model.Inputs());
}

TEST(LightMesh, ADragAtAFineMeshShowsLightPicturesAndLetGoDrawsStartsPicture) {
    Viewer viewer;
    MessageBoxWatcher boxes;
    const MeshDensity fine{200, 60};
    StartAt(viewer, fine);
    SurfaceImage& image = *viewer.Draw3D->Image;
    SendMouse(image, QEvent::MouseButtonPress, {250, 250});
    for (const QPoint to : {QPoint{240, 250}, QPoint{230, 260}}) {
        SendMouse(image, QEvent::MouseMove, to);
        Settle(viewer);
        // The light picture of the turned view, shown over the window's own.
        const PassInputs light = WithMesh(viewer.Model.Inputs(), kLightMeshFloor);
        EXPECT_EQ(viewer.Runner->PreviewInputs(), light);
        ASSERT_NE(image.Surface(), &viewer.Draw3D->State().Surface);
        EXPECT_TRUE(PictureBytes(*image.Surface()) == ReferencePicture(light));
    }
    const int passes = viewer.Runner->PreviewPasses();
    SendMouse(image, QEvent::MouseButtonRelease, {230, 260});
    Settle(viewer);
    EXPECT_EQ(viewer.Runner->PreviewPasses(), passes + 1);
    EXPECT_EQ(viewer.Model.Inputs().settings.mesh, fine);
    ExpectStartsPicture(viewer);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST(LightMesh, AWheelNotchOrAKeyShowsALightPictureThenStartsPicture) {
    const std::function<void(Viewer&)> moves[] = {
        [](Viewer& viewer) {
            SendWheel(*viewer.Draw3D->Image, {200, 300}, 120);
        },
        [](Viewer& viewer) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
            QCoreApplication::sendEvent(viewer.Draw3D.get(), &press);
        },
    };
    for (const auto& move : moves) {
        Viewer viewer;
        StartAt(viewer, {200, 60});
        move(viewer);
        Settle(viewer);
        // The light picture, then the full one, which is kept.
        EXPECT_EQ(viewer.Runner->PreviewPasses(), 2);
        ExpectStartsPicture(viewer);
    }
}

TEST(LightMesh, TheDefaultMeshAndTheSettingOffDrawEveryPreviewInFull) {
    const struct {
        MeshDensity mesh;
        bool lightOn;
    } cases[] = {{kDefaultMesh, true}, {{200, 60}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lightOn);
        Viewer viewer;
        auto* settings = viewer.Draw3D->findChild<DrawingSettingsMenu*>();
        ASSERT_NE(settings, nullptr);
        EXPECT_TRUE(settings->LightMeshAction->isChecked());
        if (!c.lightOn) settings->LightMeshAction->trigger();
        EXPECT_EQ(viewer.Runner->LightMeshOn(), c.lightOn);
        StartAt(viewer, c.mesh);
        SurfaceImage& image = *viewer.Draw3D->Image;
        SendMouse(image, QEvent::MouseButtonPress, {250, 250});
        SendMouse(image, QEvent::MouseMove, {240, 250});
        Settle(viewer);
        EXPECT_EQ(viewer.Runner->PreviewInputs(), viewer.Model.Inputs());
        EXPECT_TRUE(PictureBytes(*image.Surface()) == ReferencePicture(viewer.Model.Inputs()));
        SendMouse(image, QEvent::MouseButtonRelease, {240, 250});
        Settle(viewer);
        // The drag's one picture is adopted as it is.
        EXPECT_EQ(viewer.Runner->PreviewPasses(), 1);
        ExpectStartsPicture(viewer);
    }
}

} // namespace
