// linpersp: the desktop program, a control panel and a view window.
#include "core/FreedMemory.h"
#include "core/Version.h"
#include "ui/DisplayCheck.h"
#include "ui/ErrorBox.h"
#include "ui/StartArguments.h"
#include "ui/Viewer.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <string>
#include <vector>

namespace {

enum ExitStatus { NoDisplay = 1, Usage = 2 };

// --help and --version are answered on standard output, with or without a
// display.
int Answer(const StartRequest& request) {
    if (request.help)
        std::fputs(StartUsage().c_str(), stdout);
    else
        std::printf("linpersp %s\n", kLinperspVersion);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    KeepFreedMemoryForReuse();
    const DisplayEnvironment env = ReadDisplayEnvironment(argc, argv);
    std::string error;
    // Before QApplication, which aborts when it finds no display. Without
    // one, the arguments are all the program's own; --help and a bad
    // command line are answered all the same.
    if (!HasDisplay(env)) {
        const auto request =
            ParseStartArguments(std::vector<std::string>(argv + 1, argv + argc), error);
        if (!request) {
            std::fprintf(stderr, "linpersp: %s\n", error.c_str());
            return Usage;
        }
        if (request->help || request->version) return Answer(*request);
        std::fprintf(stderr, "%s\n", NoDisplayMessage(argc > 0 ? argv[0] : "linpersp").c_str());
        return NoDisplay;
    }
    QApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("linpersp"));
    QGuiApplication::setDesktopFileName(QStringLiteral("linpersp"));

    // QApplication has taken its own arguments (-platform, -style, ...) out
    // of argv by now.
    const auto request =
        ParseStartArguments(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!request) {
        const std::string message = "linpersp: " + error;
        std::fprintf(stderr, "%s\n", message.c_str());
        if (ShowsWindows(env)) ShowErrorBox(nullptr, QString::fromStdString(message));
        return Usage;
    }
    if (request->help || request->version) return Answer(*request);

    // The view window is shown first, then the control panel.
    Viewer viewer;
    viewer.Control_Panel->show();
    ApplyStartRequest(viewer.Model, *viewer.Runner, *request);
    viewer.Doc->AdoptStartRequest(*request);
    return QApplication::exec();
}
