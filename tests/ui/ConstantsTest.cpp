// The constants panel and the exports of the view window's menu: a slider
// that ends with the picture of its value, Play, Exit while playing, and the
// mesh and animation exports with their dialogs answered by the test.
#include "UiTestSupport.h"
#include "animation/AnimationOutput.h"
#include "surfacefiles/SurfaceFile.h"
#include "ui/ConstantsPanel.h"
#include "ui/ControlPanel.h"
#include "ui/ExportMenu.h"
#include "ui/InputMarks.h"
#include "ui/Viewer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Finds the menu's object among the children of the view window. EXPECT is used because the ASSERT
// macros need a function that returns void.
ConstantsAndExports& MoreOf(Viewer& viewer) {
    auto* more = viewer.Draw3D->findChild<ConstantsAndExports*>();
    EXPECT_NE(more, nullptr);
    return *more;
}

// The reference stays good after the panel is closed: closing only hides it, and the next trigger
// shows the same object.
ConstantsPanel& OpenPanel(Viewer& viewer) {
    ConstantsAndExports& more = MoreOf(viewer);
    more.ConstantsAction->trigger();
    EXPECT_NE(more.Panel(), nullptr);
    EXPECT_TRUE(more.Panel()->isVisible());
    return *more.Panel();
}

// The picture linpersp-render draws for the arguments.
std::vector<std::uint8_t> RenderedPicture(const QStringList& args) {
    // Deletes the folder when the function returns, so the picture is read into memory before
    // that.
    QTemporaryDir dir;
    const QString ppm = dir.filePath(QStringLiteral("picture.ppm"));
    Rendered(QStringList(args) << QStringLiteral("-o") << ppm, ppm);
    int width = 0, height = 0;
    return ReadPpmAsBgr(ppm, width, height);
}

// A file that cannot be opened gives empty bytes, so comparing it with a real reference fails and
// needs no check of its own.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(Constants, TheMenuOpensOnePanelAndAPlainStartShowsNone) {
    Viewer viewer;
    ConstantsAndExports& more = MoreOf(viewer);
    // The panel is created by the first trigger of the action, not with the window.
    EXPECT_EQ(more.Panel(), nullptr);
    ConstantsPanel& panel = OpenPanel(viewer);
    // Below the view window, as far as the screen lets it (the test's
    // screen is small), and whole on the screen.
    const QRect room = panel.screen()->availableGeometry();
    EXPECT_GT(panel.y(), viewer.Draw3D->y());
    EXPECT_TRUE(room.contains(panel.frameGeometry()));
    panel.close();
    more.ConstantsAction->trigger();
    EXPECT_EQ(more.Panel(), &panel);
    EXPECT_TRUE(panel.isVisible());
    // The panel shows the model's settings, also when they change elsewhere.
    DrawSettings settings = viewer.Model.Inputs().settings;
    // Value, lower end and upper end. 2.5 lies 7.5 above -5 in a range 10 wide, which is 0.75 of
    // the way and puts the slider at 750.
    settings.n = {2.5, -5.0, 5.0};
    viewer.Model.SetSettings(settings, InputModel::Step::Continues);
    EXPECT_EQ(panel.Rows[1].value->text(), QStringLiteral("2.5"));
    EXPECT_EQ(panel.Rows[1].from->text(), QStringLiteral("-5"));
    EXPECT_EQ(panel.Rows[1].slider->value(), 750);
}

TEST(Constants, ASliderDrawsPreviewsWhileHeldAndEndsWithThePictureOfItsValue) {
    Viewer viewer;
    viewer.Control_Panel->show();
    // The formula has to read K, or the slider would change the constant without changing the
    // picture.
    viewer.Model.SetText(&PassInputs::RovZ, "K*sin(s)", InputModel::Step::Continues);
    viewer.Control_Panel->Start_Button->click();
    ConstantsPanel& panel = OpenPanel(viewer);
    QSlider& slider = *panel.Rows[0].slider;
    ViewWindow& view = *viewer.Draw3D;

    // Taken before the slider moves, so that only the previews of this drag count.
    const int previews = viewer.Runner->PreviewPasses();
    // Marks the slider as held, as a pressed mouse button does. The positions set next are then
    // steps of one drag, and the release below ends it.
    slider.setSliderDown(true);
    for (int position : {50, 120, 180, 250})
        slider.setSliderPosition(position);
    Settle(viewer);
    // Held: a preview is shown, the window's own picture is still Start's.
    EXPECT_GT(viewer.Runner->PreviewPasses(), previews);
    // The image shows a surface other than the window's own while previews run. After the release
    // it must point to the window's own again.
    EXPECT_NE(view.Image->Surface(), &view.State().Surface);
    EXPECT_EQ(viewer.Runner->DrawnInputs()->settings.k.value, 0.0);
    slider.setSliderDown(false);
    Settle(viewer);

    // Position 250 of 1000 on K's range from 0 to 10 is 2.5.
    EXPECT_EQ(viewer.Model.Inputs().settings.k.value, 2.5);
    EXPECT_EQ(panel.Rows[0].value->text(), QStringLiteral("2.5"));
    EXPECT_EQ(view.Image->Surface(), &view.State().Surface);
    EXPECT_EQ(viewer.Runner->DrawnInputs()->settings.k.value, 2.5);
    // Compares bytes with the command-line renderer's picture for the same formula and K, so a
    // preview left standing as the final picture would fail.
    EXPECT_EQ(PictureBytes(view.State().Surface),
              RenderedPicture({QStringLiteral("--fz"), QStringLiteral("K*sin(s)"),
                               QStringLiteral("--k"), QStringLiteral("2.5")}));
}

// Every range a surface file may give, however wide or narrow: each slider
// position and each place of Play gives a finite value inside it, shown as a
// text that reads back, and the file Save Surface writes of it reads back to
// the same settings. Reversed and empty ranges are refused when read.
TEST(Constants, ExtremeRangesGiveFiniteValuesThatASavedFileReadsBack) {
    // A range as it stands in the file, and whether the reader must accept it. The hard ones are
    // ranges wider than the largest double and those between neighbouring tiny numbers: from
    // 5e-324 to 1e-323 there is no double between the ends, so each position has to land on one of
    // them.
    struct Row {
        const char* range;
        bool read;
    };
    const Row rows[] = {
        {"-1e308:1e308", true},
        {"-1.7976931348623157e308:1.7976931348623157e308", true},
        {"1e308:1.7976931348623157e308", true},
        {"-1.7976931348623157e308:-1e308", true},
        {"5e-324:1e-323", true},
        {"-1e-310:1e-310", true},
        {"0:5e-324", true},
        {"-3:1e308", true},
        {"0:1", true},
        {"5:1", false},
        {"1e308:-1e308", false},
        {"2:2", false},
        {"5e-324:5e-324", false},
    };
    Viewer viewer;
    ConstantsPanel& panel = OpenPanel(viewer);
    std::string error;
    // The file of the default inputs. Each row appends one k-range line to it, so the range is all
    // that differs between the rows.
    const std::string plain = SurfaceFileBytes(PassInputs{}, error).value_or("");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.range);
        const SurfaceReadResult read =
            ParseSurfaceFile(plain + "k-range=" + row.range + "\n", "extreme.lps");
        // Checks both directions: an accepted range that ought to be refused fails as well as the
        // reverse. In a refused row the message must name the key.
        ASSERT_EQ(read.texts.has_value(), row.read) << read.error;
        if (!row.read) {
            EXPECT_NE(read.error.find("k-range"), std::string::npos) << read.error;
            continue;
        }
        viewer.Model.SetInputs(read.texts->inputs, InputModel::Step::Ends);
        const ConstantSetting range = viewer.Model.Inputs().settings.k;
        std::vector<double> values;
        // From the middle, so that each position moves the slider.
        for (int position : {500, 0, 1, 333, 774, 999, ConstantsPanel::kSliderSteps}) {
            // Goes through the panel's own handling of the slider, so the model's value and the
            // field's text are both results of the move.
            panel.Rows[0].slider->setValue(position);
            values.push_back(viewer.Model.Inputs().settings.k.value);
            double shown = 0.0;
            EXPECT_TRUE(ReadConstantNumber(panel.Rows[0].value->text().toStdString(), shown));
            // Exact equality is meant: the shown text must read back to the same double, not to a
            // close one.
            EXPECT_EQ(shown, values.back());
        }
        // Play's places run from 0 to 1 and are not bound to whole slider steps; 0.7745 lies
        // between positions 774 and 775.
        for (double place : {0.0, 0.25, 0.7745, 1.0})
            values.push_back(ConstantsPanel::ValueAt(range, place));
        // Indexes follow the order of the positions above: the second is position 0, the seventh
        // is the last step, and back() is place 1.0. The ends must be met exactly, without
        // rounding.
        EXPECT_EQ(values[1], range.from);
        EXPECT_EQ(values[6], range.to);
        EXPECT_EQ(values.back(), range.to);
        for (double value : values) {
            SCOPED_TRACE(value);
            // The plain width to - from is not enough for these ranges: 1e308 - (-1e308) is 2e308,
            // which overflows to infinity.
            ASSERT_TRUE(std::isfinite(value));
            EXPECT_GE(value, range.from);
            EXPECT_LE(value, range.to);
            PassInputs inputs = viewer.Model.Inputs();
            // The range stays and only the value changes, so the comparison below covers both
            // after saving and reading.
            inputs.settings.k.value = value;
            const std::optional<std::string> saved = SurfaceFileBytes(inputs, error);
            ASSERT_TRUE(saved) << error;
            const SurfaceReadResult again = ParseSurfaceFile(*saved, "saved.lps");
            ASSERT_TRUE(again.texts) << again.error;
            EXPECT_EQ(again.texts->inputs.settings, inputs.settings);
        }
    }
}

// Play's values and the slider's are the shortest numbers at the slider's
// resolution: no rounding noise in the field or the file.
TEST(Constants, ValuesOfSliderAndPlayAreShownWithoutRoundingNoise) {
    struct Row {
        // The place is the fraction of the way from one end to the other. For -1 to 1 and 0.88725
        // the value is -1 + 2 * 0.88725 = 0.7745.
        double from, to, place;
        const char* shown;
    };
    const Row rows[] = {
        {0.0, 1.0, 0.7745, "0.7745"}, {-1.0, 1.0, 0.88725, "0.7745"},
        {0.1, 0.7, 0.5, "0.4"},       {-1e308, 1e308, 0.75, "5e+307"},
        {0.0, 10.0, 0.333, "3.33"},   {2.0, 3.0, 1.0 / 3.0, "2.333333333"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shown);
        const ConstantSetting setting{0.0, row.from, row.to};
        EXPECT_EQ(ConstantNumberText(ConstantsPanel::ValueAt(setting, row.place)), row.shown);
    }
    // The same for a slider position: 300 of 1000 steps on 0.1 to 0.7 is 0.1 + 0.3 * 0.6 = 0.28.
    EXPECT_EQ(ConstantNumberText(ConstantsPanel::SliderValue({0.0, 0.1, 0.7}, 300)), "0.28");
}

// Plays the user typing into the row of N: first a good value, then four texts that must leave the
// settings alone, and last a new range.
TEST(Constants, TypedValuesDrawAndBadTextsAreMarkedAndNotTaken) {
    Viewer viewer;
    viewer.Model.SetText(&PassInputs::RovX, "sin(r)*(4+N*cos(s))", InputModel::Step::Continues);
    ConstantsPanel& panel = OpenPanel(viewer);
    ConstantsPanel::Row& n = panel.Rows[1];

    n.value->setText(QStringLiteral("1.5"));
    // setText alone does not count as finished typing; the panel takes the number on this signal.
    // The picture follows without a click on Start.
    emit n.value->editingFinished();
    Settle(viewer);
    EXPECT_EQ(viewer.Model.Inputs().settings.n.value, 1.5);
    EXPECT_EQ(PictureBytes(viewer.Draw3D->State().Surface),
              ReferencePicture(viewer.Model.Inputs()));

    struct Case {
        QLineEdit* edit;
        const char* text;
    };
    // The last text is a number, but as the upper end it lies below the lower end 0, so it is
    // refused for the range it would make. "1,5" is refused because of its comma.
    const Case cases[] = {{n.value, "x"}, {n.value, "1,5"}, {n.from, "abc"}, {n.to, "-3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DrawSettings before = viewer.Model.Inputs().settings;
        c.edit->setText(QString::fromLatin1(c.text));
        emit c.edit->editingFinished();
        EXPECT_EQ(viewer.Model.Inputs().settings, before);
        EXPECT_FALSE(c.edit->toolTip().isEmpty());
        EXPECT_EQ(c.edit->palette().color(QPalette::Base), kMarkColor);
        // Puts good texts back into the three fields, so that the next case has one bad text and
        // fails for that alone.
        n.value->setText(QStringLiteral("1.5"));
        n.from->setText(QStringLiteral("0"));
        n.to->setText(QStringLiteral("10"));
    }
    // A good range is taken and moves the slider, not the value.
    n.from->setText(QStringLiteral("1"));
    n.to->setText(QStringLiteral("2"));
    emit n.to->editingFinished();
    // The value 1.5 is kept and lies halfway between 1 and 2, which puts the slider at 500.
    EXPECT_EQ(viewer.Model.Inputs().settings.n, (ConstantSetting{1.5, 1.0, 2.0}));
    EXPECT_EQ(n.slider->value(), 500);
    // The mark is taken off again: the field has the application's normal background.
    EXPECT_EQ(n.to->palette().color(QPalette::Base), QPalette().color(QPalette::Base));
}

TEST(Constants, PlayRunsTOverItsRangeAndPauseStopsIt) {
    Viewer viewer;
    viewer.Control_Panel->show();
    // T has to appear in the formula, so that the comparison at the end can tell a picture of an
    // earlier T from that of the last.
    viewer.Model.SetText(&PassInputs::RovZ, "2*sin(s)+2*T", InputModel::Step::Continues);
    ConstantsPanel& panel = OpenPanel(viewer);
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        panel.PlayMode->setCurrentIndex(mode);
        // A run takes 0.4 seconds and the loop below watches for one second, so T gets past the
        // end of a run in both modes and its behaviour there is covered.
        panel.SecondsPerRun->setText(QStringLiteral("0.4"));
        panel.Play();
        EXPECT_EQ(panel.PlayButton->text(), QStringLiteral("Pause T"));
        QElapsedTimer clock;
        clock.start();
        std::vector<double> seen;
        while (clock.elapsed() < 1000) {
            // Play's ticks arrive only while events are processed. Short turns of at most 10 ms
            // let the loop read T often between them.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            const double t = viewer.Model.Inputs().settings.t.value;
            // Records T only when it differs from the last value seen, so the size counts changes
            // and not turns of the loop.
            if (seen.empty() || seen.back() != t) seen.push_back(t);
        }
        panel.PlayButton->click();
        EXPECT_FALSE(panel.Playing());
        Settle(viewer);
        // T took many values in its range, and the picture is that of the last.
        EXPECT_GT(seen.size(), 4u);
        for (double t : seen) {
            EXPECT_GE(t, 0.0);
            EXPECT_LE(t, 1.0);
        }
        const double last = viewer.Model.Inputs().settings.t.value;
        // After the pause the drawing must have caught up with T; a pass left out at the end would
        // leave the picture behind the model.
        EXPECT_EQ(viewer.Runner->DrawnInputs()->settings.t.value, last);
        EXPECT_EQ(PictureBytes(viewer.Draw3D->State().Surface),
                  ReferencePicture(viewer.Model.Inputs()));
        // Gives a tick that was still waiting the chance to move T after the pause, which must not
        // happen.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        EXPECT_EQ(viewer.Model.Inputs().settings.t.value, last);
    }
}

TEST(Constants, PlayStopsAtItsFirstErrorWithOneBox) {
    const struct {
        // Null leaves the default formula for x, so that the error has to come from z. ln(r) fails
        // at once, as r starts at 0.
        const char* x;
        const char* z;
    } cases[] = {{"ln(r)", "2*sin(s)+t"}, {"ln(r-t*3)", "2*sin(s)+t"}, {nullptr, "fa(171)+t"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        // A new viewer for each case, so neither a box nor a stopped Play is carried over.
        Viewer viewer;
        viewer.Control_Panel->show();
        if (c.x) viewer.Model.SetText(&PassInputs::RovX, c.x, InputModel::Step::Ends);
        viewer.Model.SetText(&PassInputs::RovZ, c.z, InputModel::Step::Ends);
        ConstantsPanel& panel = OpenPanel(viewer);
        MessageBoxWatcher watcher;
        panel.Play();
        // Waits for the first box instead of a fixed time, up to 20 seconds for a slow machine.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.boxes.empty(); }, 20000));
        EXPECT_FALSE(panel.Playing());
        // Ticks enough for several more boxes, had Play gone on.
        QTest::qWait(10 * ConstantsPanel::kPlayIntervalMs);
        Settle(viewer);
        EXPECT_EQ(watcher.boxes.size(), 1u);
        EXPECT_FALSE(panel.Playing());
        EXPECT_EQ(panel.PlayButton->text(), QStringLiteral("Play T"));
    }
}

TEST(Constants, ExitOrClosingTheViewWindowDuringPlayEndsTheProgram) {
    for (const char* arg : {kExitDuringPlayArg, kCloseDuringPlayArg}) {
        SCOPED_TRACE(arg);
        // Ending the program would end the test run too, so each way out is tried in a child
        // process that gets the argument.
        ExpectChildEndsBeforeItsPass(arg);
    }
}

TEST(Constants, ExportMeshWritesTheRenderersFileOrSaysWhyNot) {
    QTemporaryDir dir;
    Viewer viewer;
    viewer.Model.SetText(&PassInputs::RovZ, "2*sin(s)+K", InputModel::Step::Continues);
    // The settings are copied, changed and set as a whole, so N, T and the drawing options keep
    // their values.
    DrawSettings settings = viewer.Model.Inputs().settings;
    settings.k.value = 1.25;
    viewer.Model.SetSettings(settings, InputModel::Step::Continues);
    viewer.Control_Panel->Start_Button->click();
    ConstantsAndExports& more = MoreOf(viewer);

    struct Case {
        const char* name;
        double thickness;
        // An empty string is a success without further arguments, so null and "" must not be
        // confused.
        const char* renderArgs; // the same export by linpersp-render, or null for a failure
    };
    const Case cases[] = {
        {"plain.stl", 0.0, ""},      {"solid.obj", 0.5, "--thicken 0.5"},
        {"colours.ply", 0.0, ""},    {"missing/folder.stl", 0.0, nullptr},
        {"wrong.txt", 0.0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        // Takes the place of the dialog and answers at once. It captures the loop's variables by
        // reference, so it is valid only within this turn and is set again in the next.
        more.AskMesh = [&] { return MeshExportRequest{path, c.thickness}; };
        MessageBoxWatcher boxes;
        more.ExportMeshAction->trigger();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        if (!c.renderArgs) {
            EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Critical);
            // A refused export must not leave an empty or partial file behind.
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Information);
        EXPECT_TRUE(boxes.boxes[0].text.contains(QStringLiteral("vertices")));
        // The prefix goes in front, so the reference keeps the ending of the exported name, as in
        // reference-solid.obj.
        const QString reference = dir.filePath(QStringLiteral("reference-") + c.name);
        QStringList args{QStringLiteral("--fz"),          QStringLiteral("2*sin(s)+K"),
                         QStringLiteral("--k"),           QStringLiteral("1.25"),
                         QStringLiteral("--export-mesh"), reference};
        // Asks whether the first character is the closing zero, that is, whether the string is
        // empty. "--thicken 0.5" is split at the blank because the renderer expects two arguments.
        if (*c.renderArgs) args << QString::fromLatin1(c.renderArgs).split(u' ');
        EXPECT_EQ(FileBytes(path), Rendered(args, reference));
    }

    // Undefined points are counted in the message (Start's pass stops at
    // the first with its box).
    viewer.Model.SetText(&PassInputs::RovZ, "ln(r)", InputModel::Step::Continues);
    MessageBoxWatcher boxes;
    viewer.Control_Panel->Start_Button->click();
    const QString holes = dir.filePath(QStringLiteral("holes.stl"));
    more.AskMesh = [&] { return MeshExportRequest{holes, 0.0}; };
    // Drops the box that the failed pass of Start raised, so that back() below is the export's own
    // message.
    boxes.boxes.clear();
    more.ExportMeshAction->trigger();
    ASSERT_GE(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes.back().text.contains(QStringLiteral("undefined")))
        << boxes.boxes.back().text.toStdString();
}

TEST(Constants, ExportAnimationWritesTheFramesAndCancelStopsIt) {
    QTemporaryDir dir;
    Viewer viewer;
    viewer.Model.SetText(&PassInputs::RovZ, "2*sin(s)+T", InputModel::Step::Continues);
    viewer.Control_Panel->Start_Button->click();
    ConstantsAndExports& more = MoreOf(viewer);
    std::string error;

    // Three frames of T into a folder: each the renderer's picture of its T.
    AnimationExportRequest request{*ParseAnimateText("t=0:1:3", error), dir.path(), 25};
    // Captures the request by reference: each later assignment to it changes what the next trigger
    // exports, without a new answer function.
    more.AskAnimation = [&] { return request; };
    {
        MessageBoxWatcher boxes;
        more.ExportAnimationAction->trigger();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Information);
    }
    const QString last = dir.filePath(QStringLiteral("last.png"));
    // The third of the frames from 0 to 1 has T = 1, so it must equal the file the renderer writes
    // with --t 1.
    EXPECT_EQ(FileBytes(dir.filePath(QStringLiteral("frame-0003.png"))),
              Rendered({QStringLiteral("--fz"), QStringLiteral("2*sin(s)+T"), QStringLiteral("--t"),
                        QStringLiteral("1"), QStringLiteral("--y2"), QStringLiteral("7.5"),
                        QStringLiteral("-o"), last},
                       last));

    // An orbit into a GIF.
    const QString gif = dir.filePath(QStringLiteral("orbit.gif"));
    request = {*ParseOrbitText("90:4", error), gif, 10};
    {
        MessageBoxWatcher boxes;
        more.ExportAnimationAction->trigger();
        EXPECT_EQ(boxes.boxes.size(), 1u);
    }
    EXPECT_TRUE(FileBytes(gif).startsWith("GIF89a"));

    // Cancel in the progress dialog stops the drawing after a few frames.
    const QString many = dir.filePath(QStringLiteral("many"));
    ASSERT_TRUE(QDir().mkpath(many));
    // 400 frames are far more than can be finished before the cancel comes, which makes "fewer
    // than 400 files" a real check.
    request = {*ParseAnimateText("t=0:1:400", error), many, 25};
    QTimer canceller;
    // Runs while the export blocks in trigger(). Waiting for a progress of 2 makes sure that
    // drawing had begun, and only a visible progress dialog is cancelled.
    QObject::connect(&canceller, &QTimer::timeout, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(widget);
                progress && progress->isVisible() && progress->value() >= 2)
                progress->cancel();
    });
    canceller.start(1);
    {
        MessageBoxWatcher boxes;
        more.ExportAnimationAction->trigger();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_TRUE(boxes.boxes[0].text.startsWith(QStringLiteral("Stopped after")))
            << boxes.boxes[0].text.toStdString();
        EXPECT_LT(QDir(many).entryList(QDir::Files).size(), 400);
    }
    // Otherwise it would go on looking for progress dialogs during the next export.
    canceller.stop();

    // A target that is neither a folder nor a GIF is an error box.
    request = {*ParseAnimateText("t=0:1:2", error), dir.filePath(QStringLiteral("x.png")), 25};
    MessageBoxWatcher refused;
    more.ExportAnimationAction->trigger();
    ASSERT_EQ(refused.boxes.size(), 1u);
    EXPECT_EQ(refused.boxes[0].icon, QMessageBox::Critical);
}

// The dialog reads its fields as the renderer reads --animate, --orbit and
// --fps, and says in a box what is wrong, staying open until the fields make
// an export or it is cancelled.
TEST(Constants, TheAnimationDialogSaysWhatIsWrongAndExportsWhatIsRight) {
    QTemporaryDir dir;
    Viewer viewer;
    ConstantsAndExports& more = MoreOf(viewer);
    std::string animateError, orbitError;
    // The expected messages come from the parsers themselves, so the dialog must pass their words
    // on unchanged and the test need not repeat them.
    ParseAnimateText("t=0:1:0", animateError);
    ParseOrbitText("x:48", orbitError);
    ASSERT_FALSE(animateError.empty() || orbitError.empty());
    const QString gif = dir.filePath(QStringLiteral("t.gif"));
    const struct {
        // An index into the dialog's "Vary" box, so the order of its entries matters here.
        int vary; // 0..2 K, N, T; 3 the orbit
        const char* field;
        const char* text;
        std::string box; // empty: the export is made
    } cases[] = {
        {2, "Frames", "0", animateError},
        {3, "Degrees", "x", orbitError},
        {2, "Fps", "0",
         "Frames a second: a whole number from 1 to " + std::to_string(kMostAnimationFps)},
        {2, "Target", "out.png", "The target is an existing folder or a name ending in .gif"},
        {2, "Frames", "2", ""},
    };
    MessageBoxWatcher boxes;
    bool dialogSeen = false;
    // Queued before the action is triggered and run by the event loop of the dialog that the
    // action opens. The whole table is worked through there, while trigger() below has not yet
    // returned.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves only this lambda. dialogSeen then stays false, and the check
        // after trigger() reports it.
        ASSERT_NE(dialog, nullptr);
        dialogSeen = true;
        auto field = [&](const char* name) {
            return dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
        };
        auto* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.field) + "=" + c.text);
            dialog->findChild<QComboBox*>(QStringLiteral("Vary"))->setCurrentIndex(c.vary);
            // Good values go into all the fields first and one is then overwritten, so each case
            // has a single fault whatever the case before it left.
            field("Degrees")->setText(QStringLiteral("360"));
            field("Frames")->setText(QStringLiteral("2"));
            field("Fps")->setText(QStringLiteral("10"));
            field("Target")->setText(gif);
            field(c.field)->setText(QString::fromLatin1(c.text));
            // The count is compared before and after the click, so a refusal must raise exactly
            // one box and an old one cannot pass for it.
            const std::size_t before = boxes.boxes.size();
            ok->click();
            // The accepted fields close the dialog, so it must not be touched any more. The
            // export's own box is checked after trigger() returns.
            if (c.box.empty()) break;
            ASSERT_EQ(boxes.boxes.size(), before + 1);
            EXPECT_EQ(boxes.boxes.back().text.toStdString(), c.box);
            EXPECT_TRUE(dialog->isVisible());
        }
    });
    more.ExportAnimationAction->trigger();
    EXPECT_TRUE(dialogSeen);
    // The four refusals, then the export's own box.
    ASSERT_EQ(boxes.boxes.size(), 5u);
    EXPECT_EQ(boxes.boxes.back().icon, QMessageBox::Information);
    EXPECT_TRUE(FileBytes(gif).startsWith("GIF89a"));
}

} // namespace
