// The drawing settings in the window: the mesh density, the constants and
// the drawing mode travel from the command line, a surface file and the
// menu to every pass the window draws, and back out into a saved surface.
#include "UiTestSupport.h"
#include "core/NumberText.h"
#include "picturefiles/PictureSurface.h"
#include "surfacefiles/SurfaceFile.h"
#include "ui/DrawingSettingsMenu.h"
#include "ui/MeshDensityDialog.h"
#include "ui/PictureAtSize.h"
#include "ui/StartArguments.h"
#include "ui/UndefinedStatus.h"
#include "ui/ViewMenu.h"
#include "ui/Viewer.h"
#include "view/SameViewAtSize.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Holds the window to linpersp-render: settings enter through start arguments, a surface file, a
// menu entry or a dialog, the runner draws them, and the picture's bytes must equal what the
// renderer process produces for the matching options. Drawing goes on in the message loop, so a
// test first waits, with WaitForStart for changed settings or Settle after a change by hand, and
// then compares. Hooks such as AskPath and AskSize take the place of dialogs, and a
// MessageBoxWatcher shows whether a message came up.
ViewMenu& MenuOf(Viewer& viewer) {
    auto* menu = viewer.Draw3D->findChild<ViewMenu*>();
    EXPECT_NE(menu, nullptr);
    return *menu;
}

// The picture linpersp-render draws for the arguments.
std::vector<std::uint8_t> RenderedPicture(const std::vector<std::string>& args) {
    QTemporaryDir dir;
    // EXPECT here and below, since ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(dir.isValid());
    const QString ppm = dir.filePath(QStringLiteral("picture.ppm"));
    QStringList renderArgs;
    for (const std::string& arg : args)
        renderArgs.append(QString::fromStdString(arg));
    QProcess render;
    // The output option goes after the caller's arguments, so callers list drawing options alone.
    render.start(QStringLiteral(LINPERSP_RENDER), renderArgs << QStringLiteral("-o") << ppm);
    EXPECT_TRUE(render.waitForFinished(60000));
    EXPECT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    int width = 0, height = 0;
    // The size is read but not handed on; callers compare the bytes. The file is read before the
    // temporary folder goes away on return.
    return ReadPpmAsBgr(ppm, width, height);
}

DrawingSettingsMenu& SettingsOf(Viewer& viewer) {
    auto* settings = viewer.Draw3D->findChild<DrawingSettingsMenu*>();
    EXPECT_NE(settings, nullptr);
    return *settings;
}

// Until the settings as they stand are drawn: a menu's redraw starts once
// its click has been handled.
void WaitForStart(Viewer& viewer) {
    // Compares the settings, not the texts: after a change of alpha or a formula alone it could
    // return at once with the old picture. The check for a running pass keeps a picture still
    // being drawn from being compared.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return viewer.Runner->DrawnInputs() && !viewer.Runner->Drawing() &&
               viewer.Runner->DrawnInputs()->settings == viewer.Model.Inputs().settings;
    }));
}

// Each case is drawn by the renderer and by a new Viewer from the same argument list, then changed
// by hand once, so the settings are checked both in a start pass and in a preview.
TEST(DrawingSettings, TheStartArgumentsDrawWhatTheRendererDrawsForTheSameSettings) {
    const std::vector<std::vector<std::string>> cases = {
        {"--mesh", "40x10", "--view", "exact", "--k", "2", "--fz", "2*sin(s)+k"},
        {"--mesh", "30x7", "--view", "exact", "--shading", "off", "--smooth"},
        {"--mesh", "120x30", "--n", "3", "--fz", "2*sin(s)*cos(n*r)"},
    };
    for (const std::vector<std::string>& args : cases) {
        // The second argument is the mesh, 40x10 for the first case, and names the case in a
        // failure.
        SCOPED_TRACE(args[1]);
        const std::vector<std::uint8_t> expected = RenderedPicture(args);
        std::string error;
        const auto request = ParseStartArguments(args, error);
        ASSERT_TRUE(request) << error;
        // Guards the test itself: with the default settings a window that ignored the arguments
        // would pass as well.
        EXPECT_NE(request->inputs.settings, DrawSettings{});
        Viewer viewer;
        // One preview, however long the last picture took: a slow machine
        // would otherwise lighten the finer meshes.
        viewer.Runner->SetLightMesh(false);
        MessageBoxWatcher boxes;
        ApplyStartRequest(viewer.Model, *viewer.Runner, *request);
        EXPECT_EQ(viewer.Model.Inputs().settings, request->inputs.settings);
        WaitForStart(viewer);
        EXPECT_TRUE(boxes.boxes.empty());
        EXPECT_TRUE(PictureBytes(viewer.Draw3D->State().Surface) == expected);

        // A change by hand draws its preview and adopts it with the same
        // settings.
        viewer.Model.SetText(&PassInputs::Alfa, "50", InputModel::Step::Continues);
        viewer.Runner->ChangedByHand();
        Settle(viewer);
        // One pass also means that the adopted picture is the preview itself, drawn at the full
        // mesh.
        EXPECT_EQ(viewer.Runner->PreviewPasses(), 1);
        EXPECT_TRUE(PictureBytes(viewer.Draw3D->State().Surface) ==
                    ReferencePicture(viewer.Model.Inputs()));
    }
}

// Sends settings that differ from the defaults through a file and back: set, save, reset, open,
// draw.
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
    viewer.Model.SetInputs(inputs, InputModel::Step::Continues);

    const QString path = dir.filePath(QStringLiteral("kept.lps"));
    // One hook answers both questions, so Open reads the file that Save has just written.
    menu.AskPath = [path](ViewMenu::FileQuestion) { return path; };
    menu.SaveSurfaceAction->trigger();
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const std::string bytes = saved.readAll().toStdString();
    // k has no line in this list; its 1.5 is covered when the opened inputs are compared as a
    // whole.
    for (const char* line : {"mesh=160x40\n", "view=exact\n", "shading=off\n", "smooth=on\n"})
        EXPECT_NE(bytes.find(line), std::string::npos) << line << " in\n" << bytes;

    // Back to the defaults, so the settings found after opening can have come from the file alone.
    viewer.Model.SetInputs(PassInputs{}, InputModel::Step::Continues);
    menu.OpenSurfaceAction->trigger();
    WaitUntilDrawn(viewer);
    // Compares texts and settings together, so a setting lost in the file shows here even if it
    // did not change the picture.
    EXPECT_EQ(viewer.Model.Inputs(), inputs);
    ASSERT_TRUE(viewer.Runner->DrawnInputs());
    EXPECT_EQ(viewer.Runner->DrawnInputs()->settings, inputs.settings);
    EXPECT_TRUE(PictureBytes(viewer.Draw3D->State().Surface) == ReferencePicture(inputs));
    EXPECT_TRUE(boxes.boxes.empty());
}

// Clicks the entries one after another in the same window. Each step builds on the state the
// earlier ones left, so the order of the table matters.
TEST(DrawingSettings, EachMenuEntryDrawsWhatTheRendererDrawsWithItsOption) {
    Viewer viewer;
    DrawingSettingsMenu& menu = SettingsOf(viewer);
    MessageBoxWatcher boxes;
    EXPECT_FALSE(menu.ExactViewAction->isChecked());
    // Shading, smooth and crossings belong to the exact view and stay disabled until it is chosen.
    EXPECT_FALSE(menu.ShadingAction->isEnabled());
    EXPECT_FALSE(menu.SmoothAction->isEnabled());
    EXPECT_FALSE(menu.CrossingsAction->isEnabled());
    EXPECT_FALSE(menu.FitPictureAction->isChecked());
    struct Step {
        QAction* action;
        std::vector<std::string> args; // of the renderer, for the picture after it
    };
    // The renderer starts from its defaults for each picture, so a step repeats the options still
    // in force, not just the new one. The last step shows that shading off and smooth outlast a
    // turn through the classic view.
    const Step steps[] = {
        {menu.ExactViewAction, {"--view", "exact"}},
        {menu.ShadingAction, {"--view", "exact", "--shading", "off"}},
        {menu.SmoothAction, {"--view", "exact", "--shading", "off", "--smooth"}},
        {menu.CrossingsAction, {"--view", "exact", "--shading", "off", "--smooth", "--crossings"}},
        {menu.ExactViewAction, {"--view", "classic"}},
        {menu.ParallelAction, {"--view", "classic", "--projection", "parallel"}},
        {menu.ExactViewAction,
         {"--view", "exact", "--shading", "off", "--smooth", "--projection", "parallel"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.action->text().toStdString());
        // The exact view must have enabled the entry by now; a user could not click it otherwise.
        ASSERT_TRUE(step.action->isEnabled());
        step.action->trigger();
        WaitForStart(viewer);
        ASSERT_TRUE(viewer.Runner->DrawnInputs());
        EXPECT_EQ(viewer.Runner->DrawnInputs()->settings, viewer.Model.Inputs().settings);
        EXPECT_TRUE(PictureBytes(viewer.Draw3D->State().Surface) == RenderedPicture(step.args));
    }
    EXPECT_EQ(viewer.Runner->LastPass().end, PassEnd::Finished);
    EXPECT_TRUE(boxes.boxes.empty());

    // The checks follow the model, as an opened file sets it.
    DrawSettings exact;
    exact.mode = DrawMode::Exact;
    exact.shading = false;
    // Set in the model without a click, so the menu must follow the model rather than its own
    // clicks.
    viewer.Model.SetSettings(exact, InputModel::Step::Continues);
    EXPECT_TRUE(menu.ExactViewAction->isChecked());
    EXPECT_TRUE(menu.ShadingAction->isEnabled());
    EXPECT_FALSE(menu.ShadingAction->isChecked());
    EXPECT_FALSE(menu.SmoothAction->isChecked());
    EXPECT_FALSE(menu.ParallelAction->isChecked());
    exact.projection = Projection::Parallel;
    viewer.Model.SetSettings(exact, InputModel::Step::Continues);
    EXPECT_TRUE(menu.ParallelAction->isChecked());
    // The parallel projection leaves crossings available; the drawing mode alone is what held it
    // back at the start.
    EXPECT_TRUE(menu.CrossingsAction->isEnabled());
    EXPECT_FALSE(menu.CrossingsAction->isChecked());
}

// Opens the real dialog from the menu, types two numbers and accepts or cancels, then looks at the
// model's mesh. The cases run in one Viewer, so the cancelled one must still find the 40 x 10 of
// the case before it.
TEST(DrawingSettings, TheMeshDialogsDensityReachesThePass) {
    Viewer viewer;
    DrawingSettingsMenu& menu = SettingsOf(viewer);
    MessageBoxWatcher boxes;
    struct Case {
        int r, s;             // typed into the spin boxes
        MeshDensity expected; // what they hold
        bool accept;
    };
    // The spin boxes keep their range: 0 is raised to 1, and 5000 is lowered to kMaxMeshSteps.
    const Case cases[] = {
        {40, 10, {40, 10}, true},
        {7, 3, {40, 10}, false}, // cancelled: nothing changes
        {0, 5000, {1, kMaxMeshSteps}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        bool asked = false;
        // Set up before the entry is triggered, because the dialog holds up trigger until it
        // closes. The timer fires in the dialog's own loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<MeshDensityDialog*>(QApplication::activeModalWidget());
            // A failure here leaves the lambda alone, and asked then stays false for the check
            // after trigger.
            ASSERT_NE(dialog, nullptr);
            asked = true;
            // The dialog has to open with the mesh in use, also after a cancelled one.
            EXPECT_EQ(dialog->Density(), viewer.Model.Inputs().settings.mesh);
            dialog->StepsR->setValue(c.r);
            dialog->StepsS->setValue(c.s);
            if (c.accept)
                dialog->accept();
            else
                dialog->reject();
        });
        menu.MeshDensityAction->trigger();
        // Without this a dialog that did not open would pass the cancelled case, which expects no
        // change.
        EXPECT_TRUE(asked);
        EXPECT_EQ(viewer.Model.Inputs().settings.mesh, c.expected);
    }
    // The last density drawn, one step of r by 2000 of s.
    WaitForStart(viewer);
    EXPECT_EQ(viewer.Runner->DrawnInputs()->settings.mesh, (MeshDensity{1, kMaxMeshSteps}));
    EXPECT_TRUE(PictureBytes(viewer.Draw3D->State().Surface) ==
                RenderedPicture({"--mesh", "1x2000"}));

    // Restore Defaults: the classic 80 x 20.
    MeshDensityDialog dialog(nullptr, {300, 9});
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (button->text().contains(QStringLiteral("Default"))) button->click();
    EXPECT_EQ(dialog.Density(), kDefaultMesh);
    EXPECT_TRUE(boxes.boxes.empty());
}

// Resizes the window twice with fitting on and once with it off. While on, the picture must take
// the client area's size and the model must hold the limits that keep centre and scale.
TEST(DrawingSettings, AFittedWindowShowsWhatTheRendererDrawsAtItsSize) {
    Viewer viewer;
    DrawingSettingsMenu& menu = SettingsOf(viewer);
    MessageBoxWatcher boxes;
    viewer.Runner->Start();
    menu.FitPictureAction->trigger();
    // The window is the picture's 500 x 500 at the start: nothing to fit.
    EXPECT_EQ(viewer.Runner->PreviewPasses(), 0);
    struct Size {
        int width, height;
    };
    // The size of the picture now shown, from which the next expected view is worked out.
    Size shown{500, 500};
    for (const Size size : {Size{640, 360}, Size{300, 420}}) {
        SCOPED_TRACE(size.width);
        // The same view: the picture window around the same centre, at the
        // same scale.
        const std::optional<PassInputs> expected = SameViewAtSize(
            viewer.Model.Inputs(), shown.width, shown.height, size.width, size.height);
        ASSERT_TRUE(expected);
        // The window's client area, below its menu bar, is the size.
        const int bar = viewer.Draw3D->height() - viewer.Draw3D->ClientHeight();
        viewer.Draw3D->resize(size.width, size.height + bar);
        const PixelSurface& picture = viewer.Draw3D->State().Surface;
        // Waits for the size first, since the resize reaches the runner through the message loop;
        // Settle then lets the rest finish.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return picture.Width() == size.width && picture.Height() == size.height; }));
        Settle(viewer);
        EXPECT_EQ(viewer.Model.Inputs(), *expected);
        const std::string wxh = std::to_string(size.width) + "x" + std::to_string(size.height);
        // The limits are handed over as the texts expected, so the renderer draws that very window
        // at that size.
        EXPECT_TRUE(PictureBytes(viewer.Draw3D->State().Surface) ==
                    RenderedPicture({"--size", wxh, "--x1=" + expected->X1, "--x2=" + expected->X2,
                                     "--y1=" + expected->Y1, "--y2=" + expected->Y2}));
        EXPECT_EQ(viewer.Draw3D->Image->size(), QSize(size.width, size.height));
        // The second size is fitted from 640 x 360, not from the first 500 x 500.
        shown = size;
    }
    // Off: the picture keeps its size.
    menu.FitPictureAction->trigger();
    viewer.Draw3D->resize(500, 500);
    // A fixed wait, because there is no event to wait for when nothing should happen.
    QTest::qWait(50);
    // 300 is the width of the last fitted size.
    EXPECT_EQ(viewer.Draw3D->State().Surface.Width(), 300);
    EXPECT_TRUE(boxes.boxes.empty());
}

// Draws a surface with ln(r) while the lower limit of r moves onto 0 and off it. The line must
// appear and go both after Start and after a change by hand.
TEST(DrawingSettings, TheHolesOfTheExactViewAreToldInAStatusLineUntilAPictureHasNone) {
    Viewer viewer;
    auto* status = viewer.Draw3D->findChild<UndefinedStatus*>();
    ASSERT_NE(status, nullptr);
    QLabel& line = *status->Label();
    MessageBoxWatcher boxes;
    std::string error;
    // ln(r) has no value at r = 0. The classic mesh has 20 steps of s, so that edge has 20 + 1 =
    // 21 points, the number in the message below.
    const auto request = ParseStartArguments({"--view", "exact", "--fx", "s*cos(r)*ln(r)"}, error);
    ASSERT_TRUE(request) << error;
    ApplyStartRequest(viewer.Model, *viewer.Runner, *request);
    WaitForStart(viewer);
    const QString told = QStringLiteral(
        "21 points where the surface is not defined are left out; the first is in formula x "
        "at r = 0, s = 3.14: Nepřípustný argument logaritmu");
    EXPECT_TRUE(line.isVisibleTo(viewer.Draw3D.get()));
    EXPECT_EQ(line.text(), told);
    // Across the bottom of the picture.
    EXPECT_EQ(line.geometry().bottom(), viewer.Draw3D->State().Surface.Height() - 2);

    struct Step {
        const char* r1; // the lower limit of r
        bool byHand;    // a change by hand (adopted), or Start
        bool holes;
    };
    // The four rows pair both ways of drawing with both outcomes, and holes come and go in turn,
    // so a line left over from the row before is noticed.
    const Step steps[] = {
        {"0.5", false, false},
        {"0", true, true},
        {"1", true, false},
        {"0", false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.r1);
        viewer.Model.SetText(&PassInputs::R1, step.r1, InputModel::Step::Continues);
        if (step.byHand) {
            viewer.Runner->ChangedByHand();
            Settle(viewer);
        } else {
            // Needs no Settle: the line is checked right after Start returns.
            viewer.Runner->Start();
        }
        EXPECT_EQ(line.isVisibleTo(viewer.Draw3D.get()), step.holes);
        // The text matters only while the line is shown, so a hidden line is not compared.
        if (step.holes) {
            EXPECT_EQ(line.text(), told);
        }
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

// Saves through the menu entry with both questions answered by hooks, then has the renderer write
// the same picture with the limits worked out here, and compares the two files.
TEST(DrawingSettings, SavePictureAtSizeWritesTheRenderersFileForThatSize) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Viewer viewer;
    auto* found = viewer.Draw3D->findChild<PictureAtSizeAction*>();
    ASSERT_NE(found, nullptr);
    PictureAtSizeAction& atSize = *found;
    MessageBoxWatcher boxes;
    std::string error;
    const std::vector<std::string> args = {"--view", "exact", "--mesh", "40x10", "--alpha", "60"};
    const auto request = ParseStartArguments(args, error);
    ASSERT_TRUE(request) << error;
    ApplyStartRequest(viewer.Model, *viewer.Runner, *request);
    WaitForStart(viewer);

    const QString path = dir.filePath(QStringLiteral("wide.png"));
    // Also checks which question is asked, so a wrong kind of file dialog would fail here.
    MenuOf(viewer).AskPath = [path](ViewMenu::FileQuestion question) {
        EXPECT_EQ(question, ViewMenu::FileQuestion::SavePicture);
        return path;
    };
    // Cancelled: no file.
    atSize.AskSize = [](QSize) { return std::nullopt; };
    atSize.Action->trigger();
    EXPECT_FALSE(QFile::exists(path));

    QSize asked;
    atSize.AskSize = [&asked](QSize current) {
        // Keeps what the dialog would have started with, which must be the size of the picture
        // shown.
        asked = current;
        return std::optional<QSize>(QSize(800, 300));
    };
    atSize.Action->trigger();
    EXPECT_EQ(asked, QSize(500, 500));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString expected = dir.filePath(QStringLiteral("expected.png"));
    // The view of the window's picture, its window grown around its centre.
    const PassInputs& shown = *viewer.Runner->DrawnInputs();
    // The scale stays, so the limits grow with the sides: from 500 to 800 the width in x becomes
    // 1.6 times as large, from 500 to 300 the height in y 0.6 times.
    const std::optional<PassInputs> sized = SameViewAtSize(shown, 500, 500, 800, 300);
    ASSERT_TRUE(sized);
    // The options of the start come first, then the size and limits, so both pictures share view,
    // mesh and alpha.
    std::vector<std::string> renderArgs = args;
    renderArgs.insert(renderArgs.end(),
                      {"--size", "800x300", "--x1=" + sized->X1, "--x2=" + sized->X2,
                       "--y1=" + sized->Y1, "--y2=" + sized->Y2});
    QStringList list;
    for (const std::string& arg : renderArgs)
        list.append(QString::fromStdString(arg));
    QProcess render;
    render.start(QStringLiteral(LINPERSP_RENDER), list << QStringLiteral("-o") << expected);
    ASSERT_TRUE(render.waitForFinished(60000));
    ASSERT_EQ(render.exitCode(), 0);
    QFile rendered(expected);
    ASSERT_TRUE(rendered.open(QIODevice::ReadOnly));
    // Compares whole files and not just pixels, so what the PNG carries beside its picture must
    // match too.
    EXPECT_TRUE(saved.readAll() == rendered.readAll());
    // The window's picture is as it was.
    EXPECT_EQ(viewer.Draw3D->State().Surface.Width(), 500);
    EXPECT_TRUE(boxes.boxes.empty());

    // The size dialog: each side from 1 to the largest.
    PictureSizeDialog dialog(nullptr, QSize(640, 480));
    EXPECT_EQ(dialog.Size(), QSize(640, 480));
    // Each side is held to its range: 0 becomes 1, and one above the largest becomes the largest.
    dialog.Width->setValue(0);
    dialog.Height->setValue(kMaxPictureSide + 1);
    EXPECT_EQ(dialog.Size(), QSize(1, kMaxPictureSide));
}

// Replaces the memory check with one that refuses widths over 1000, then tries to save both
// through the menu and directly. A refusal must give one message, no question for a path and no
// file.
TEST(DrawingSettings, SavePictureAtSizeRefusesAPictureThatCannotFitBeforeDrawingIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Viewer viewer;
    auto* found = viewer.Draw3D->findChild<PictureAtSizeAction*>();
    ASSERT_NE(found, nullptr);
    PictureAtSizeAction& atSize = *found;
    std::string error;
    const auto request = ParseStartArguments({"--view", "exact", "--smooth"}, error);
    ASSERT_TRUE(request) << error;
    ApplyStartRequest(viewer.Model, *viewer.Runner, *request);
    WaitForStart(viewer);

    // A system on which nothing wider than 1000 pixels fits.
    std::vector<DrawSettings> asked;
    // Keeps the settings it is called with, so the test can see what the size was judged for.
    atSize.FitMessage = [&asked](QSize size, const DrawSettings& settings) -> std::string {
        asked.push_back(settings);
        // The limit itself still fits: 1000 is not greater than 1000, which the last save relies
        // on.
        return size.width() > 1000 ? "a picture of 2000 x 10 pixels needs 1 MB" : "";
    };
    const QString path = dir.filePath(QStringLiteral("big.png"));
    int pathsAsked = 0;
    // Counts the questions for a path; the count has to be 0 after both refusals.
    MenuOf(viewer).AskPath = [&](ViewMenu::FileQuestion) {
        ++pathsAsked;
        return path;
    };
    const QString refusal = QStringLiteral("Cannot save the picture: a picture of 2000 x 10 pixels "
                                           "needs 1 MB");
    struct Step {
        const char* label;
        std::function<void()> run;
    };
    const Step steps[] = {
        // Refused as soon as the size is chosen, before the file is asked for.
        {"from the menu",
         [&] {
             atSize.AskSize = [](QSize) { return std::optional<QSize>(QSize(2000, 10)); };
             atSize.Action->trigger();
         }},
        {"saved at the size", [&] { EXPECT_FALSE(atSize.Save(path, QSize(2000, 10))); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        MessageBoxWatcher boxes;
        // Emptied for each step, so the one entry expected below belongs to this step.
        asked.clear();
        step.run();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, refusal);
        EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Critical);
        // Checked once per attempt; ASSERT, because the next lines read the first entry.
        ASSERT_EQ(asked.size(), 1u);
        // The settings given at the start must reach the check, not default ones.
        EXPECT_EQ(asked[0].mode, DrawMode::Exact);
        EXPECT_TRUE(asked[0].smooth);
        EXPECT_FALSE(QFile::exists(path));
    }
    EXPECT_EQ(pathsAsked, 0);
    // A size that fits is drawn and written.
    MessageBoxWatcher boxes;
    // Called directly, so the path comes from here and no question is needed.
    EXPECT_TRUE(atSize.Save(path, QSize(1000, 10)));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(boxes.boxes.empty());
}

} // namespace

// Saves the same view at several sizes and reads the inputs back out of each picture. Centre and
// pixels per unit must be those of the picture shown, whatever the shape.
TEST(DrawingSettings, SavePictureAtSizeKeepsTheCentreAndScaleOfThePictureShown) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Viewer viewer;
    auto* found = viewer.Draw3D->findChild<PictureAtSizeAction*>();
    ASSERT_NE(found, nullptr);
    PictureAtSizeAction& atSize = *found;
    MessageBoxWatcher boxes;
    viewer.Model.SetText(&PassInputs::X1, "-3", InputModel::Step::Ends);
    viewer.Runner->Start();
    // A copy, so the comparison keeps to the picture shown before the first save.
    const PassInputs shown = *viewer.Runner->DrawnInputs();
    // Gives the centre in x and y, then pixels per unit in x and y. Limits -3 and 5 at a width of
    // 500 give the centre 1 and the scale 500 / 8 = 62.5.
    auto centreAndScale = [](const PassInputs& inputs, int width, int height) {
        const double x1 = ReadNumber(inputs.X1), x2 = ReadNumber(inputs.X2);
        const double y1 = ReadNumber(inputs.Y1), y2 = ReadNumber(inputs.Y2);
        return std::array<double, 4>{(x1 + x2) / 2, (y1 + y2) / 2, width / (x2 - x1),
                                     height / (y2 - y1)};
    };
    const std::array<double, 4> before = centreAndScale(shown, 500, 500);
    // Wide, unchanged, tall and very small; the second must come back with the view as it was.
    const struct { int width, height; } sizes[] = {{1200, 800}, {500, 500}, {120, 900}, {37, 20}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        // The same file for each size, so each save also has to replace the picture before it.
        const QString path = dir.filePath(QStringLiteral("sized.png"));
        ASSERT_TRUE(atSize.Save(path, QSize(size.width, size.height)));
        // The surface the picture carries is the one it was drawn from.
        const SurfaceReadResult read = ReadSurfaceOrPicture(QFile::encodeName(path).toStdString());
        ASSERT_TRUE(read.texts) << read.error;
        const std::array<double, 4> after =
            centreAndScale(read.texts->inputs, size.width, size.height);
        // The tolerance is relative above 1 and fixed below: 6.25e-11 for a scale of 62.5, 1e-12
        // for a centre of 0.5. Limits are stored as texts, so they must carry enough digits for
        // this.
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_NEAR(after[i], before[i], 1e-12 * std::max(1.0, std::fabs(before[i]))) << i;
        EXPECT_EQ(read.texts->inputs.RovX, shown.RovX);
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

// Clicks five entries one after another, each compared with the renderer, then undoes the last
// two. The hooks give fixed answers, so no dialog opens.
TEST(DrawingSettings, TheColourAndMeshLineEntriesDrawWhatTheRendererDrawsAndUndoStepByStep) {
    Viewer viewer;
    DrawingSettingsMenu& menu = SettingsOf(viewer);
    MessageBoxWatcher boxes;
    EXPECT_TRUE(menu.LinesOnAction->isChecked());
    menu.AskColour = [](const ColourSettings&) {
        // Matches the options in colour below: the formula z, the coolwarm map and the colour bar
        // shown.
        return ColourSettings{"z", ColourMapKind::CoolWarm, false, 0.0, 1.0, true};
    };
    menu.AskLineStep = [](int) { return 3; };
    menu.AskLineColour = [](Color) { return Color{255, 0, 0}; };
    const std::vector<std::string> colour = {"--colour", "z", "--colour-map", "coolwarm",
                                             "--colour-bar"};
    // Puts the colour options before the ones given. It works on its own copy, so colour stays as
    // it is for the next step.
    auto plus = [&](std::vector<std::string> more) {
        more.insert(more.begin(), colour.begin(), colour.end());
        return more;
    };
    struct Step {
        QAction* action;
        std::vector<std::string> args;
    };
    // The settings add up from step to step. Switching the lines off keeps their colour, so that
    // option stays in the later steps.
    const Step steps[] = {
        {menu.ColourAction, colour},
        {menu.LinesEveryAction, plus({"--mesh-lines", "3"})},
        {menu.LineColourAction, plus({"--mesh-lines", "3", "--line-colour", "#ff0000"})},
        {menu.LinesOffAction, plus({"--mesh-lines", "off", "--line-colour", "#ff0000"})},
        {menu.AxesAction, plus({"--mesh-lines", "off", "--line-colour", "#ff0000", "--axes"})},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.action->objectName().toStdString());
        step.action->trigger();
        WaitForStart(viewer);
        EXPECT_TRUE(PictureBytes(viewer.Draw3D->State().Surface) == RenderedPicture(step.args));
    }
    EXPECT_TRUE(menu.LinesOffAction->isChecked());
    EXPECT_TRUE(menu.AxesAction->isChecked());
    EXPECT_TRUE(boxes.boxes.empty());

    // Each entry was one step: Undo takes back the last, picture and checks.
    viewer.Menu->UndoAction->trigger();
    WaitForStart(viewer);
    EXPECT_FALSE(viewer.Model.Inputs().settings.axes.shown);
    EXPECT_FALSE(menu.AxesAction->isChecked());
    // steps[3] is the picture before the axes were switched on.
    EXPECT_TRUE(PictureBytes(viewer.Draw3D->State().Surface) == RenderedPicture(steps[3].args));
    viewer.Menu->UndoAction->trigger();
    WaitForStart(viewer);
    // Undoing Off must bring back the 3 chosen before it, not a default step.
    EXPECT_EQ(viewer.Model.Inputs().settings.lines.step, 3);
    EXPECT_TRUE(menu.LinesEveryAction->isChecked());
    EXPECT_TRUE(PictureBytes(viewer.Draw3D->State().Surface) == RenderedPicture(steps[2].args));
}

// Here the surface is defined everywhere and the colour formula is not. One Viewer takes both
// requests, the classic view first.
TEST(DrawingSettings, PointsWithoutAColourAreToldInTheStatusLineInEitherView) {
    Viewer viewer;
    auto* status = viewer.Draw3D->findChild<UndefinedStatus*>();
    ASSERT_NE(status, nullptr);
    QLabel& line = *status->Label();
    MessageBoxWatcher boxes;
    for (const char* view : {"classic", "exact"}) {
        SCOPED_TRACE(view);
        std::string error;
        // ln(r) again fails at r = 0, so the count is once more the 21 points of that edge.
        const auto request = ParseStartArguments({"--view", view, "--colour", "ln(r)"}, error);
        ASSERT_TRUE(request) << error;
        ApplyStartRequest(viewer.Model, *viewer.Runner, *request);
        WaitForStart(viewer);
        EXPECT_TRUE(line.isVisibleTo(viewer.Draw3D.get()));
        // Only the beginning is compared; what the line says after the first point is left open.
        EXPECT_TRUE(
            line.text().startsWith(QStringLiteral("21 points where the colour formula has "
                                                  "no value leave their quads in the plain "
                                                  "colours; the first is at r = 0, s = 3.14")))
            << line.text().toStdString();
    }
    EXPECT_TRUE(boxes.boxes.empty());
}
