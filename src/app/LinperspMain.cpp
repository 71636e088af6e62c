// linpersp: the desktop program, a control panel and a view window.
#include "ui/ControlPanel.h"
#include "ui/DisplayCheck.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    // Before QApplication, which aborts when it finds no display.
    if (!HasDisplay(ReadDisplayEnvironment(argc, argv))) {
        std::fprintf(stderr, "%s\n", NoDisplayMessage(argc > 0 ? argv[0] : "linpersp").c_str());
        return 1;
    }
    QApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("linpersp"));
    QGuiApplication::setDesktopFileName(QStringLiteral("linpersp"));

    // Creating the panel creates and shows the view window first.
    TControl_Panel panel;
    panel.show();
    return QApplication::exec();
}
