// One step of a drag in the view window, as the user feels it: from the mouse
// event that moves the angles to the new picture painted in the window. Runs
// the real windows on Qt's offscreen platform and prints the median, the
// 90th percentile and the best of the wall-clock time, and the median of the
// process's CPU time, over many steps.
//
//     build/bin/drag_bench [steps]
#include "ui/ControlPanel.h"
#include "ui/ViewInteraction.h"

#include <QApplication>
#include <QCoreApplication>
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
    explicit PaintWatcher(const ViewInteraction& navigation) : navigation_(navigation) {}
    int passesAtLastPaint = -1;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) passesAtLastPaint = navigation_.PreviewPasses();
        return QObject::eventFilter(watched, event);
    }

  private:
    const ViewInteraction& navigation_;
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

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int steps = argc > 1 ? std::max(10, std::stoi(argv[1])) : 300;

    TControl_Panel panel;
    panel.show();
    panel.Start_Button->click();
    TImage& image = *panel.Draw3D->Image;
    const ViewInteraction& navigation = *panel.Navigation;
    PaintWatcher watcher(navigation);
    image.installEventFilter(&watcher);
    QCoreApplication::processEvents();

    Send(image, QEvent::MouseButtonPress, {250, 250});
    std::vector<double> wall, cpu;
    for (int i = 0; i < steps + 10; ++i) {
        // To and fro over 40 pixels (horizontal angles 29.5 to 10; at 0 the
        // camera faults): every step is a new pair of angles.
        const int phase = i % 80;
        const double x = 250 + (phase < 40 ? phase : 80 - phase) + 1;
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
                panel.Navigation->PreviewPasses());
    std::printf("  wall: median %.2f ms, 90%% %.2f ms, best %.2f ms\n", Percentile(wall, 0.5),
                Percentile(wall, 0.9), Percentile(wall, 0.0));
    std::printf("  cpu:  median %.2f ms\n", Percentile(cpu, 0.5));
    return 0;
}
