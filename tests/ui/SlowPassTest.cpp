// However slow the formulas, the window answers while it draws: Exit and
// closing the view window end the program, a Start runs a new pass with the
// inputs as they stand then, and a drag or an opened surface takes over from
// the running pass.
#include "UiTestSupport.h"
#include "ui/DrawingSettingsMenu.h"
#include "ui/ViewMenu.h"
#include "ui/Viewer.h"

#include <QAction>
#include <QMenu>

#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <string>
#include <utility>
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

// Calls step with the runner each time the loop (or a pass letting events
// through) gets to it, until step says it is done.
void EachTurn(Viewer& viewer, std::function<bool(PassRunner&)> step) {
    auto* timer = new QTimer(viewer.Draw3D.get());
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, [timer, &viewer, step = std::move(step)] {
        if (step(*viewer.Runner)) timer->deleteLater();
    });
    timer->start();
}

TEST(SlowPass, ADragStopsThePassRunningAndItsSlowPicturesGiveWayToNewerAnglesAndTheClose) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    panel.show();
    MakeSlowSurface(viewer);
    PassLog log(viewer);
    SurfaceImage& image = *viewer.Draw3D->Image;
    std::vector<int> previews;
    int stage = 0;
    // Each stage waits for the runner to have got as far as the one before.
    EachTurn(viewer, [&](PassRunner& runner) {
        if (stage == 0 && runner.Drawing()) {
            SendMouse(image, QEvent::MouseButtonPress, {250, 250});
            SendMouse(image, QEvent::MouseMove, {280, 250});
            ++stage;
        } else if (stage == 1 && runner.PreviewPasses() == 1) {
            // The drag's picture is drawn off screen, as slowly. Once it has
            // taken a second of work, it gives way to the newest angles,
            // whose picture the close then reaches.
            previews.push_back(runner.PreviewPasses());
            SendMouse(image, QEvent::MouseMove, {290, 250});
            ++stage;
        } else if (stage == 2 && runner.PreviewPasses() == 2) {
            previews.push_back(runner.PreviewPasses());
            viewer.Draw3D->close();
            return true;
        }
        return false;
    });
    QTimer::singleShot(0, panel.Start_Button, &QPushButton::click);
    GuardLoop(panel);

    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"started 30", "superseded"}));
    previews.push_back(viewer.Runner->PreviewPasses());
    EXPECT_EQ(previews, (std::vector<int>{1, 2, 2}));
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

// A hand that takes hold of the picture while something else redraws it:
// the press, moves of ten pixels to the left one at a time, each where the
// running pass next lets events through, the release, then the close. The
// events come as the window system sends them.
void DragWhileRedrawing(Viewer& viewer, const std::function<void()>& redraw) {
    QWidget& window = *viewer.Draw3D;
    const QPoint press = viewer.Draw3D->Image->mapTo(&window, QPoint(250, 250));
    auto step = std::make_shared<std::function<void(int)>>();
    // The steps reach themselves through a weak pointer: the one above
    // keeps them while the loop runs, and nothing keeps them after.
    const std::weak_ptr<std::function<void(int)>> self = step;
    *step = [&window, press, self](int moved) {
        if (moved == 0) QTest::mousePress(&window, Qt::LeftButton, {}, press);
        if (moved < 100) {
            QTest::mouseMove(&window, press - QPoint(moved + 10, 0));
        } else {
            QTest::mouseRelease(&window, Qt::LeftButton, {}, press - QPoint(moved, 0));
            QTimer::singleShot(0, &window, &QWidget::close);
            return;
        }
        QTimer::singleShot(0, &window, [self, moved] {
            if (const auto next = self.lock()) (*next)(moved + 10);
        });
    };
    bool begun = false;
    QObject::connect(viewer.Runner.get(), &PassRunner::PassStarted, &window, [&begun, step] {
        if (std::exchange(begun, true)) return;
        QTimer::singleShot(0, [step] { (*step)(0); });
    });
    QTimer::singleShot(0, &window, redraw);
    GuardLoop(window);
    EXPECT_EQ(QApplication::exec(), 0);
}

TEST(SlowPass, ADragDuringARedrawTurnsThePictureByTheWholeDrag) {
    struct Redraw {
        const char* name;
        std::function<void(Viewer&)> begin;
    };
    const Redraw redraws[] = {
        {"a drawing setting clicked in the View menu",
         [](Viewer& viewer) {
             QMenu& menu = *viewer.Menu->SettingsMenu;
             QAction* exact = viewer.Draw3D->findChild<DrawingSettingsMenu*>()->ExactViewAction;
             menu.popup(viewer.Draw3D->mapToGlobal(QPoint(20, 20)));
             QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(exact).center());
         }},
        {"a drawing setting",
         [](Viewer& viewer) {
             viewer.Draw3D->findChild<DrawingSettingsMenu*>()->ExactViewAction->trigger();
         }},
        {"Start", [](Viewer& viewer) { viewer.Control_Panel->Start_Button->click(); }},
        {"Undo",
         [](Viewer& viewer) {
             viewer.Model.EndStep();
             viewer.Model.SetText(&PassInputs::Beta, "40", InputModel::Step::Ends);
             viewer.Model.EndStep();
             viewer.Menu->UndoAction->trigger();
         }},
    };
    for (const Redraw& redraw : redraws) {
        SCOPED_TRACE(redraw.name);
        Viewer viewer;
        viewer.Control_Panel->show();
        MakeSlowSurface(viewer);
        DragWhileRedrawing(viewer, [&] { redraw.begin(viewer); });
        // A hundred pixels to the left, half a degree each.
        EXPECT_EQ(viewer.Model.Text(&PassInputs::Alfa), "80");
        EXPECT_FALSE(viewer.Draw3D->Dragging());
        EXPECT_FALSE(viewer.Runner->Drawing());
        // The redraw's one pass, superseded by the drag.
        EXPECT_EQ(viewer.Runner->StartPasses(), 1);
    }
}

} // namespace
