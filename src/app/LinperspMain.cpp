// linpersp: the desktop program, a control panel and a view window.
#include "core/Version.h"
#include "ui/ControlPanel.h"
#include "ui/DisplayCheck.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    // Answered before anything looks for a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("linpersp %s\n", kLinperspVersion);
        return 0;
    }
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
