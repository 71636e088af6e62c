// However slow the formulas, the window answers while it draws: Exit and
// closing the view window end the program, a Start runs a new pass with the
// inputs as they stand then, and a drag or an opened surface takes over from
// the running pass.
#include "UiTestSupport.h"
#include "ui/ViewMenu.h"
#include "ui/Viewer.h"

#include <QAction>
#include <QMenu>

#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SlowPass, ExitOrClosingTheViewWindowEndsTheProgram) {
    for (const char* arg : {kExitDuringSlowPassArg, kCloseDuringSlowPassArg}) {
        SCOPED_TRACE(arg);
        ExpectChildEndsBeforeItsPass(arg);
    }
}

// What the runner says, in order, with the horizontal angle each pass drew.
struct PassLog {
    explicit PassLog(Viewer& viewer) {
        PassRunner& runner = *viewer.Runner;
        QObject::connect(&runner, &PassRunner::PassStarted, [&viewer, this] {
            lines.push_back("started " + viewer.Runner->DrawnInputs()->Alfa);
        });
        QObject::connect(&runner, &PassRunner::PassEnded, [&runner, this] {
            const bool superseded = runner.LastPass().end == PassEnd::Superseded;
            lines.push_back(superseded ? "superseded" : "ended");
        });
    }
    std::vector<std::string> lines;
};

// Ends the message loop if nothing else does, so that a pass that takes no
// notice fails the test instead of hanging it.
void GuardLoop(QObject& context) {
    QTimer::singleShot(60000, &context, [] { QCoreApplication::exit(99); });
}

TEST(SlowPass, AStartEndsTheSweepRunningAndDrawsTheInputsAsTheyStandThen) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    panel.show();
    MakeSlowSurface(viewer);
    PassLog log(viewer);
    QObject::connect(viewer.Runner.get(), &PassRunner::PassStarted, [&] {
        if (log.lines.size() == 3) QTimer::singleShot(300, viewer.Draw3D.get(), &QWidget::close);
    });
    QTimer::singleShot(0, panel.Start_Button, &QPushButton::click);
    // Well within the first pass's depth sweep, which takes minutes.
    QTimer::singleShot(300, &panel, [&] {
        viewer.Model.SetText(&PassInputs::Alfa, "45", InputModel::Step::Continues);
        panel.Start_Button->click();
    });
    GuardLoop(panel);

    EXPECT_EQ(QApplication::exec(), 0);
    // The new pass runs in place of the first, not inside it; the close ends it.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"started 30", "superseded", "started 45", "superseded"}));
    EXPECT_FALSE(viewer.Runner->Drawing());
}

TEST(SlowPass, ADragStopsThePassRunningAndItsSlowPicturesGiveWayToNewerAnglesAndTheClose) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    panel.show();
    MakeSlowSurface(viewer);
    PassLog log(viewer);
    SurfaceImage& image = *viewer.Draw3D->Image;
    std::vector<int> previews;
    QTimer::singleShot(0, panel.Start_Button, &QPushButton::click);
    QTimer::singleShot(300, &panel, [&] {
        SendMouse(image, QEvent::MouseButtonPress, {250, 250});
        SendMouse(image, QEvent::MouseMove, {280, 250});
        // The drag's picture is drawn off screen, as slowly. It is finished
        // for a move soon after (a quicker one would be done by then); once
        // it has taken a second of work, it gives way to the newest angles,
        // whose picture the close then reaches.
        QTimer::singleShot(300, &panel, [&] {
            previews.push_back(viewer.Runner->PreviewPasses());
            SendMouse(image, QEvent::MouseMove, {290, 250});
        });
        QTimer::singleShot(600, &panel,
                           [&] { previews.push_back(viewer.Runner->PreviewPasses()); });
        QTimer::singleShot(5000, &panel, [&] {
            previews.push_back(viewer.Runner->PreviewPasses());
            viewer.Draw3D->close();
        });
    });
    GuardLoop(panel);

    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"started 30", "superseded"}));
    EXPECT_EQ(previews, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(viewer.Model.Text(&PassInputs::Alfa), "10");
}

TEST(SlowPass, AnExampleOpenedStopsThePassRunningAndIsDrawnAtOnce) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    panel.show();
    MakeSlowSurface(viewer);
    PassLog log(viewer);
    QAction* example = nullptr;
    for (QAction* action : viewer.Menu->ExamplesMenu->actions())
        if (action->text().contains(QStringLiteral("Enneper"))) example = action;
    ASSERT_NE(example, nullptr);
    QObject::connect(viewer.Runner.get(), &PassRunner::PassEnded, [&] {
        if (log.lines.size() == 4) viewer.Draw3D->close();
    });
    QTimer::singleShot(0, panel.Start_Button, &QPushButton::click);
    QTimer::singleShot(300, example, &QAction::trigger);
    GuardLoop(panel);

    EXPECT_EQ(QApplication::exec(), 0);
    // The example is drawn on its own once the slow pass has stopped.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"started 30", "superseded", "started 45", "ended"}));
}

} // namespace
