// A long export runs on a thread of its own: the window answers meanwhile,
// the export entries wait for it, and Cancel stops it with no file left.
#include "ui/ExportJob.h"
#include "UiTestSupport.h"
#include "ui/ControlPanel.h"
#include "ui/ExportMenu.h"
#include "ui/PictureAtSize.h"
#include "ui/ViewWindow.h"
#include "ui/Viewer.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(ExportJob, CancelStopsAMeshExportWithNoFileWhileTheWindowAnswers) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Viewer viewer;
    // Not drawn: the export samples the model's inputs, for minutes.
    MakeSlowSurface(viewer);
    auto* found = viewer.Draw3D->findChild<ConstantsAndExports*>();
    ASSERT_NE(found, nullptr);
    ConstantsAndExports& more = *found;
    const QString path = dir.filePath(QStringLiteral("slow.stl"));
    more.AskMesh = [&] { return MeshExportRequest{path, 0.0}; };

    QLineEdit& alfa = *viewer.Control_Panel->EditAlfa;
    const QString before = alfa.text();
    bool exportsWaited = false;
    bool typedMeanwhile = false;
    int step = 0;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* progress =
            viewer.Draw3D->findChild<QProgressDialog*>(QString::fromLatin1(kExportProgressName));
        if (!progress) return;
        if (step == 0) {
            exportsWaited =
                !more.ExportMeshAction->isEnabled() && !more.ExportAnimationAction->isEnabled();
            // Keys wait in the queue, as the window system's do.
            QCoreApplication::postEvent(
                &alfa, new QKeyEvent(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier));
            QCoreApplication::postEvent(&alfa, new QKeyEvent(QEvent::KeyPress, Qt::Key_5,
                                                             Qt::NoModifier, QStringLiteral("5")));
            step = 1;
        } else if (step == 1 && alfa.text() == before + QStringLiteral("5")) {
            typedMeanwhile = true;
            auto* cancel = progress->findChild<QPushButton*>();
            ASSERT_NE(cancel, nullptr);
            cancel->click();
            step = 2;
        }
    });
    watcher.start(1);
    MessageBoxWatcher boxes;
    more.ExportMeshAction->trigger();
    watcher.stop();

    EXPECT_EQ(step, 2);
    EXPECT_TRUE(exportsWaited);
    EXPECT_TRUE(typedMeanwhile);
    // Cancelled: no box, and no file, not even a temporary one.
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty())
        << QDir(dir.path()).entryList().join(u' ').toStdString();
    EXPECT_EQ(viewer.Draw3D->findChild<QProgressDialog*>(), nullptr);

    // The entries are back, and the next export is written.
    EXPECT_TRUE(more.ExportMeshAction->isEnabled());
    viewer.Model.SetInputs(PassInputs{}, InputModel::Step::Ends);
    more.ExportMeshAction->trigger();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Information);
    EXPECT_TRUE(QFile::exists(path));
}

TEST(ExportJob, RunningOutOfMemoryIsAnErrorBoxAndTheInputsStay) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitizer's allocator ends the program at an allocation of exabytes";
#endif
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Viewer viewer;
    viewer.Model.SetText(&PassInputs::Alfa, "35", InputModel::Step::Ends);
    const PassInputs inputs = viewer.Model.Inputs();
    auto* atSize = viewer.Draw3D->findChild<PictureAtSizeAction*>();
    ASSERT_NE(atSize, nullptr);
    const QString path = dir.filePath(QStringLiteral("huge.png"));
    // Past the check of what fits, so that the drawing itself runs out.
    atSize->FitMessage = [](QSize, const DrawSettings&) { return std::string(); };
    MessageBoxWatcher boxes;
    // Buffers of exabytes: the allocation fails at once.
    EXPECT_FALSE(atSize->Save(path, QSize(100'000'000, 2'000'000'000)));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes.boxes[0].text,
              QStringLiteral("Cannot save the picture to %1: out of memory").arg(path));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_EQ(viewer.Model.Inputs(), inputs);
}

} // namespace
