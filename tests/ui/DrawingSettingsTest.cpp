// The drawing settings in the window: the mesh density, the constants and
// the drawing mode travel from the command line, a surface file and the
// menu to every pass the window draws, and back out into a saved surface.
#include "UiTestSupport.h"
#include "render/SurfaceFile.h"
#include "ui/StartArguments.h"
#include "ui/ViewMenu.h"
#include "ui/Viewer.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ViewMenu& MenuOf(Viewer& viewer) {
    auto* menu = viewer.Draw3D->findChild<ViewMenu*>();
    EXPECT_NE(menu, nullptr);
    return *menu;
}

// The picture linpersp-render draws for the arguments.
std::vector<std::uint8_t> RenderedPicture(const std::vector<std::string>& args) {
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    const QString ppm = dir.filePath(QStringLiteral("picture.ppm"));
    QStringList renderArgs;
    for (const std::string& arg : args)
        renderArgs.append(QString::fromStdString(arg));
    QProcess render;
    render.start(QStringLiteral(LINPERSP_RENDER), renderArgs << QStringLiteral("-o") << ppm);
    EXPECT_TRUE(render.waitForFinished(60000));
    EXPECT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    int width = 0, height = 0;
    return ReadPpmAsBgr(ppm, width, height);
}

void WaitForStart(Viewer& viewer) {
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return viewer.Runner->DrawnInputs() && !viewer.Runner->Drawing(); }));
}

TEST(DrawingSettings, TheStartArgumentsDrawWhatTheRendererDrawsForTheSameSettings) {
    const std::vector<std::vector<std::string>> cases = {
        {"--mesh", "40x10", "--view", "exact", "--k", "2", "--fz", "2*sin(s)+k"},
        {"--mesh", "30x7", "--view", "exact", "--shading", "off", "--smooth"},
        {"--mesh", "120x30", "--n", "3", "--fz", "2*sin(s)*cos(n*r)"},
    };
    for (const std::vector<std::string>& args : cases) {
        SCOPED_TRACE(args[1]);
        const std::vector<std::uint8_t> expected = RenderedPicture(args);
        std::string error;
        const auto request = ParseStartArguments(args, error);
        ASSERT_TRUE(request) << error;
        EXPECT_NE(request->inputs.settings, DrawSettings{});
        Viewer viewer;
        MessageBoxWatcher boxes;
        ApplyStartRequest(viewer.Model, *viewer.Runner, *request);
        EXPECT_EQ(viewer.Model.Inputs().settings, request->inputs.settings);
        WaitForStart(viewer);
        EXPECT_TRUE(boxes.boxes.empty());
        EXPECT_TRUE(PictureBytes(viewer.Draw3D->State.Surface) == expected);

        // A change by hand draws its preview and adopts it with the same
        // settings.
        viewer.Model.SetText(&PassInputs::Alfa, "50");
        viewer.Runner->ChangedByHand();
        Settle(viewer);
        EXPECT_EQ(viewer.Runner->PreviewPasses(), 1);
        EXPECT_TRUE(PictureBytes(viewer.Draw3D->State.Surface) ==
                    ReferencePicture(viewer.Model.Inputs()));
    }
}

TEST(DrawingSettings, ASavedSurfaceKeepsTheSettingsAndOpensToThemAgain) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Viewer viewer;
    ViewMenu& menu = MenuOf(viewer);
    MessageBoxWatcher boxes;
    PassInputs inputs = viewer.Model.Inputs();
    inputs.settings.mesh = {160, 40};
    inputs.settings.k.value = 1.5;
    inputs.settings.mode = DrawMode::Exact;
    inputs.settings.shading = false;
    inputs.settings.smooth = true;
    viewer.Model.SetInputs(inputs);

    const QString path = dir.filePath(QStringLiteral("kept.lps"));
    menu.AskPath = [path](ViewMenu::FileQuestion) { return path; };
    menu.SaveSurfaceAction->trigger();
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const std::string bytes = saved.readAll().toStdString();
    for (const char* line : {"mesh=160x40\n", "view=exact\n", "shading=off\n", "smooth=on\n"})
        EXPECT_NE(bytes.find(line), std::string::npos) << line << " in\n" << bytes;

    viewer.Model.SetInputs(PassInputs{});
    menu.OpenSurfaceAction->trigger();
    EXPECT_EQ(viewer.Model.Inputs(), inputs);
    ASSERT_TRUE(viewer.Runner->DrawnInputs());
    EXPECT_EQ(viewer.Runner->DrawnInputs()->settings, inputs.settings);
    EXPECT_TRUE(PictureBytes(viewer.Draw3D->State.Surface) == ReferencePicture(inputs));
    EXPECT_TRUE(boxes.boxes.empty());
}

} // namespace
