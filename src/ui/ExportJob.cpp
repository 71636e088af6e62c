#include "ui/ExportJob.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <climits>
#include <thread>
#include <vector>

namespace {

// How long the job runs before its progress box appears, in milliseconds.
constexpr int kProgressDelay = 400;
// How often the box takes the job's progress, in milliseconds.
constexpr int kProgressEvery = 50;

// The window's export entries that are enabled now, disabled for as long as
// this lives.
class DisabledExports {
  public:
    explicit DisabledExports(QWidget& window) {
        for (QAction* action : window.findChildren<QAction*>())
            for (const char* name : kExportActionNames)
                if (action->objectName() == QLatin1String(name) && action->isEnabled()) {
                    action->setEnabled(false);
                    actions_.emplace_back(action);
                }
    }
    ~DisabledExports() {
        for (const QPointer<QAction>& action : actions_)
            if (action) action->setEnabled(true);
    }
    DisabledExports(const DisabledExports&) = delete;
    DisabledExports& operator=(const DisabledExports&) = delete;

  private:
    std::vector<QPointer<QAction>> actions_;
};

} // namespace

JobEnd RunExportJob(QWidget& window, const QString& title, const QString& label,
                    const std::function<void(JobControl&)>& work, bool& cancelled) {
    const DisabledExports disabled(window);
    JobControl control;
    // Written by the job, read by the box.
    std::atomic<std::int64_t> done{0};
    std::atomic<std::int64_t> total{0};
    control.progress = [&](std::int64_t doneNow, std::int64_t totalNow) {
        done.store(doneNow, std::memory_order_relaxed);
        total.store(totalNow, std::memory_order_relaxed);
    };

    QProgressDialog progress(label, QStringLiteral("Cancel"), 0, 0, &window);
    progress.setObjectName(QString::fromLatin1(kExportProgressName));
    progress.setWindowTitle(title);
    // Not modal: the window answers while the job runs.
    progress.setWindowModality(Qt::NonModal);
    progress.setMinimumDuration(kProgressDelay);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    // The bar and Cancel are named after the job for a screen reader.
    if (auto* bar = progress.findChild<QProgressBar*>()) {
        bar->setAccessibleName(title + QStringLiteral(" progress"));
        bar->setAccessibleDescription(label);
    }
    if (auto* cancel = progress.findChild<QPushButton*>()) {
        cancel->setAccessibleName(QStringLiteral("Cancel"));
        cancel->setAccessibleDescription(QStringLiteral("Stops the export; it writes no file"));
    }
    QObject::connect(&progress, &QProgressDialog::canceled, &progress,
                     [&control] { control.cancel = true; });

    QEventLoop loop;
    QTimer poll;
    poll.setInterval(kProgressEvery);
    QObject::connect(&poll, &QTimer::timeout, &progress, [&] {
        // Cancelled also by QProgressDialog::cancel, which emits no signal.
        if (progress.wasCanceled()) {
            control.cancel = true;
            return;
        }
        // The bar counts in int; a whole beyond it is scaled down.
        const std::int64_t whole = total.load(std::memory_order_relaxed);
        const std::int64_t part = done.load(std::memory_order_relaxed);
        const std::int64_t scale = whole / INT_MAX + 1;
        if (progress.maximum() != int(whole / scale)) progress.setMaximum(int(whole / scale));
        // setValue also shows the box once its delay has passed.
        progress.setValue(whole > 0 ? int(part / scale) : progress.value() + 1);
    });

    JobEnd end;
    std::atomic<bool> ended{false};
    std::thread worker([&] {
        end = RunGuarded([&] { work(control); });
        ended = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    poll.start();
    progress.setValue(0);
    // Returns at the job's end, or early when the program quits; then the
    // job is stopped and waited for.
    loop.exec();
    if (!ended) control.cancel = true;
    worker.join();
    cancelled = control.cancel.load();
    return end;
}
