// The UI tests need one QApplication for the whole run. Started with
// --exit-during-pass, the program instead plays the child of the Exit test.
#include "UiTestSupport.h"
#include "ui/ConstantsPanel.h"
#include "ui/ControlPanel.h"
#include "ui/ExportMenu.h"
#include "ui/Viewer.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

// Clicks Start, and Exit from the first layer's event processing. Exit ends
// the process with status 0; if it did not, the pass would run to its end and
// the child would report that.
int ExitDuringPass() {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    panel.show();
    // Nothing processes events between here and the click, so the Exit click
    // can only be delivered inside the pass.
    QTimer::singleShot(0, panel.Exit_Button, &QPushButton::click);
    panel.Start_Button->click();
    std::printf("%s\n", kPassEndedLine);
    return 3;
}

// Holds the mouse down on the picture, turns it, and clicks Exit while the
// drag goes on; as above, returning at all is the failure.
int ExitDuringDrag() {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    panel.show();
    SurfaceImage& image = *viewer.Draw3D->Image;
    SendMouse(image, QEvent::MouseButtonPress, {250, 250});
    SendMouse(image, QEvent::MouseMove, {260, 250});
    Settle(viewer);
    SendMouse(image, QEvent::MouseMove, {270, 250});
    QTimer::singleShot(0, panel.Exit_Button, &QPushButton::click);
    for (int i = 0; i < 20; ++i) {
        PostMouseMove(image, {270 + i, 250});
        QCoreApplication::processEvents();
    }
    std::printf("%s\n", kPassEndedLine);
    return 3;
}

// Plays T on a surface that T changes, then clicks Exit (or closes the view
// window) while it plays. Exit ends the process with status 0, as does the
// message loop that closing the view window ends; a program still running
// after ten seconds reports that and ends with status 3.
int ExitDuringPlay(bool close) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    panel.show();
    viewer.Model.SetText(&PassInputs::RovZ, "2*sin(s)+T", InputModel::Step::Continues);
    ConstantsAndExports& more = *viewer.Draw3D->findChild<ConstantsAndExports*>();
    more.ShowConstants();
    more.Panel()->SecondsPerRun->setText(QStringLiteral("0.5"));
    more.Panel()->Play();
    if (close)
        QTimer::singleShot(300, viewer.Draw3D.get(), &QWidget::close);
    else
        QTimer::singleShot(300, panel.Exit_Button, &QPushButton::click);
    QTimer::singleShot(10000, [] {
        std::printf("%s\n", kPassEndedLine);
        QCoreApplication::exit(3);
    });
    return QApplication::exec();
}

// Starts a pass of a surface that takes many minutes to draw, and clicks Exit (or
// closes the view window) once it is well under way. Both end the program
// with status 0: Exit at once, the close once the pass has stopped for it and
// the message loop has ended. A pass that returns after Exit prints that.
int ExitDuringSlowPass(bool close) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    panel.show();
    MakeSlowSurface(viewer);
    QTimer::singleShot(0, panel.Start_Button, &QPushButton::click);
    if (close)
        QTimer::singleShot(300, viewer.Draw3D.get(), &QWidget::close);
    else
        QTimer::singleShot(300, panel.Exit_Button, &QPushButton::click);
    const int status = QApplication::exec();
    if (!close) std::printf("%s\n", kPassEndedLine);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    // The tests draw in memory; they need no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Recent files and the last folder go to a folder of the run's own, for
    // the programs the tests start too: never the user's settings.
    QTemporaryDir settings;
    if (!settings.isValid()) return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], kExitDuringPassArg) == 0) return ExitDuringPass();
    if (argc > 1 && std::strcmp(argv[1], kExitDuringDragArg) == 0) return ExitDuringDrag();
    if (argc > 1 && std::strcmp(argv[1], kExitDuringPlayArg) == 0) return ExitDuringPlay(false);
    if (argc > 1 && std::strcmp(argv[1], kCloseDuringPlayArg) == 0) return ExitDuringPlay(true);
    if (argc > 1 && std::strcmp(argv[1], kExitDuringSlowPassArg) == 0)
        return ExitDuringSlowPass(false);
    if (argc > 1 && std::strcmp(argv[1], kCloseDuringSlowPassArg) == 0)
        return ExitDuringSlowPass(true);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
