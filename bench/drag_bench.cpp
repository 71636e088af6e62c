// One step of a drag in the view window, as the user feels it: from the mouse
// event that moves the angles to the new picture painted in the window. Runs
// the real windows on Qt's offscreen platform and prints the median, the
// 90th percentile and the best of the wall-clock time, and the median of the
// process's CPU time, over many steps.
//
// Then a steady stream of moves, as a mouse sends them (one every 4 ms, queued
// while a pass draws), for the default surface and for a slow one: how many
// pictures a second are shown, and how long after the last move its picture
// appears. With coalesced redraws there is no backlog: that delay stays
// within about two passes however long the stream.
//
//     build/bin/drag_bench [steps] [RxS] [classic|exact]
//
// RxS is the mesh density (default 80x20), the last word the drawing mode.
// The steps draw the full mesh (the light mesh turned off), so that they
// time the pass itself; the streams draw as the window does, with the light
// mesh while the view turns at a fine mesh.
#include "surfacefiles/MeshSetting.h"
#include "ui/ControlPanel.h"
#include "ui/Viewer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Notes, at each paint event of the picture, how many off-screen passes had
// run by then.
class PaintWatcher : public QObject {
  public:
    explicit PaintWatcher(const PassRunner& navigation) : navigation_(navigation) {}
    int passesAtLastPaint = -1;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) passesAtLastPaint = navigation_.PreviewPasses();
        return QObject::eventFilter(watched, event);
    }

  private:
    const PassRunner& navigation_;
};

void Send(QWidget& widget, QEvent::Type type, QPointF at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

double CpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

// To and fro over 40 pixels (horizontal angles 29.5 to 10; at 0 the camera
// faults): every step is a new pair of angles.
double StepX(int i) {
    const int phase = i % 80;
    return 250 + (phase < 40 ? phase : 80 - phase) + 1;
}

void Stream(Viewer& viewer, const PaintWatcher& watcher, const char* label) {
    SurfaceImage& image = *viewer.Draw3D->Image;
    const PassRunner& navigation = *viewer.Runner;
    constexpr int kMoveMs = 4;
    constexpr int kStreamMs = 3000;
    Send(image, QEvent::MouseButtonPress, {250, 250});
    const int passesBefore = navigation.PreviewPasses();
    QElapsedTimer clock;
    clock.start();
    int moves = 0;
    while (clock.elapsed() < kStreamMs) {
        // The moves the mouse has sent meanwhile wait in the queue.
        for (const qint64 due = clock.elapsed() / kMoveMs; moves < due; ++moves) {
            const QPointF at(StepX(moves), 250);
            QCoreApplication::postEvent(&image, new QMouseEvent(QEvent::MouseMove, at,
                                                                image.mapToGlobal(at), Qt::NoButton,
                                                                Qt::LeftButton, Qt::NoModifier));
        }
        QCoreApplication::processEvents();
    }
    const double lastMove = static_cast<double>(moves - 1) * kMoveMs;
    // The picture for the last move.
    QCoreApplication::processEvents();
    while (navigation.Scheduler().Pending() ||
           watcher.passesAtLastPaint < navigation.PreviewPasses())
        QCoreApplication::processEvents();
    const double shown = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const int passes = navigation.PreviewPasses() - passesBefore;
    Send(image, QEvent::MouseButtonRelease, {StepX(moves - 1), 250});
    QCoreApplication::processEvents();
    std::printf("%s: %d moves in %.1f s, %d pictures (%.0f a second, %.1f ms each); last "
                "move to its picture %.1f ms\n",
                label, moves, kStreamMs / 1000.0, passes, passes * 1000.0 / kStreamMs,
                static_cast<double>(kStreamMs) / passes, shown - lastMove);
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int steps = argc > 1 ? std::max(10, std::stoi(argv[1])) : 300;
    DrawSettings settings;
    if (std::string why; argc > 2 && !ParseMeshText(argv[2], settings.mesh, why)) {
        std::fprintf(stderr, "drag_bench: %s\n", why.c_str());
        return 2;
    }
    if (argc > 3)
        settings.mode = std::string(argv[3]) == "exact" ? DrawMode::Exact : DrawMode::Classic;

    Viewer viewer;
    viewer.Model.SetSettings(settings, InputModel::Step::Continues);
    std::printf("mesh %s, %s view\n", MeshText(settings.mesh).c_str(),
                settings.mode == DrawMode::Exact ? "exact" : "classic");
    TControl_Panel& panel = *viewer.Control_Panel;
    panel.show();
    panel.Start_Button->click();
    SurfaceImage& image = *viewer.Draw3D->Image;
    const PassRunner& navigation = *viewer.Runner;
    PaintWatcher watcher(navigation);
    image.installEventFilter(&watcher);
    QCoreApplication::processEvents();

    viewer.Runner->SetLightMesh(false);
    Send(image, QEvent::MouseButtonPress, {250, 250});
    std::vector<double> wall, cpu;
    for (int i = 0; i < steps + 10; ++i) {
        const double x = StepX(i);
        // Nothing left over from the step before.
        QCoreApplication::processEvents();
        const int passesBefore = navigation.PreviewPasses();
        const double cpu0 = CpuMilliseconds();
        const auto t0 = std::chrono::steady_clock::now();
        Send(image, QEvent::MouseMove, {x, 250});
        // Until the picture of this step's pass has been painted.
        while (watcher.passesAtLastPaint <= passesBefore)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        const auto t1 = std::chrono::steady_clock::now();
        const double cpu1 = CpuMilliseconds();
        if (i >= 10) { // warming up
            wall.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            cpu.push_back(cpu1 - cpu0);
        }
    }
    Send(image, QEvent::MouseButtonRelease, {250, 250});

    std::printf("drag step, mouse event to picture painted (%d steps, %d passes):\n", steps,
                viewer.Runner->PreviewPasses());
    std::printf("  wall: median %.2f ms, 90%% %.2f ms, best %.2f ms\n", Percentile(wall, 0.5),
                Percentile(wall, 0.9), Percentile(wall, 0.0));
    std::printf("  cpu:  median %.2f ms\n", Percentile(cpu, 0.5));

    viewer.Runner->SetLightMesh(true);
    std::printf("a steady stream of moves, one every 4 ms, light mesh while turning:\n");
    Stream(viewer, watcher, "  default surface");
    // The torus wound ten times round: a pass several times as long.
    panel.EditR2->setText(QStringLiteral("62.8"));
    panel.Start_Button->click();
    Stream(viewer, watcher, "  slow surface (r up to 62.8)");
    return 0;
}
