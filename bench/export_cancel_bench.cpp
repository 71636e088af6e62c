// Export Mesh of a dense mesh in the view window, cancelled half way through
// its sampling: how long from Cancel until the window handles an event posted
// at that moment, and until the export has returned (its job stopped and
// joined); then the same export to its end. Prints the times and the
// process's peak memory (VmHWM) after each. Runs the real windows on Qt's
// offscreen platform.
//
//     build/bin/export_cancel_bench [RxS]
//
// RxS is the mesh density (default 2000x2000, the densest).
#include "surfacefiles/MeshSetting.h"
#include "ui/ExportJob.h"
#include "ui/ExportMenu.h"
#include "ui/ViewWindow.h"
#include "ui/Viewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The peak resident memory of the process, as /proc tells it.
std::string PeakMemory() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return line.substr(6);
    return " unknown";
}

// Notes when a posted event reaches it.
class Answer : public QObject {
  public:
    explicit Answer(QElapsedTimer& clock) : clock_(clock) {}
    qint64 answeredAt = -1;

  protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User) return QObject::event(event);
        answeredAt = clock_.nsecsElapsed();
        return true;
    }

  private:
    QElapsedTimer& clock_;
};

// Closes the message box that tells of a finished export.
void CloseBoxesSoon() {
    QTimer::singleShot(0, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                box->accept();
    });
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    MeshDensity mesh{kMaxMeshSteps, kMaxMeshSteps};
    std::string why;
    if (argc > 1 && !ParseMeshText(argv[1], mesh, why)) {
        std::fprintf(stderr, "export_cancel_bench: %s\n", why.c_str());
        return 2;
    }
    QTemporaryDir dir;
    Viewer viewer;
    DrawSettings settings = viewer.Model.Inputs().settings;
    settings.mesh = mesh;
    viewer.Model.SetSettings(settings, InputModel::Step::Ends);
    auto& exports = *viewer.Draw3D->findChild<ConstantsAndExports*>();
    const QString path = dir.filePath(QStringLiteral("mesh.stl"));
    exports.AskMesh = [&] { return MeshExportRequest{path, 0.0}; };

    QElapsedTimer clock;
    clock.start();
    Answer answer(clock);
    qint64 cancelledAt = -1;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* progress =
            viewer.Draw3D->findChild<QProgressDialog*>(QString::fromLatin1(kExportProgressName));
        if (!progress || cancelledAt >= 0 || progress->maximum() == 0 ||
            progress->value() < progress->maximum() / 2)
            return;
        cancelledAt = clock.nsecsElapsed();
        QCoreApplication::postEvent(&answer, new QEvent(QEvent::User));
        if (auto* cancel = progress->findChild<QPushButton*>()) cancel->click();
    });
    watcher.start(1);
    // The box that tells of a finished export (also of the first, should it
    // end before Cancel).
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] { CloseBoxesSoon(); });
    closer.start(50);
    exports.ExportMeshAction->trigger();
    const qint64 returnedAt = clock.nsecsElapsed();
    watcher.stop();
    std::printf("mesh %dx%d, cancelled half way: the window answered %.2f ms after Cancel, "
                "the export returned after %.2f ms; file left: %s; peak memory:%s\n",
                mesh.r, mesh.s, (answer.answeredAt - cancelledAt) / 1e6,
                (returnedAt - cancelledAt) / 1e6, QFile::exists(path) ? "yes" : "no",
                PeakMemory().c_str());

    const qint64 start = clock.nsecsElapsed();
    exports.ExportMeshAction->trigger();
    std::printf("the whole export: %.2f s, %lld bytes; peak memory:%s\n",
                (clock.nsecsElapsed() - start) / 1e9, static_cast<long long>(QFile(path).size()),
                PeakMemory().c_str());
    return 0;
}
