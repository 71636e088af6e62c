// The view window: what it shows, how it resizes, and saving the picture.
#include "UiTestSupport.h"
#include "ui/ControlPanel.h"
#include "ui/Viewer.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// The surface holds three bytes per pixel in the order blue, green, red, so the indices run
// backwards for qRgb.
QRgb PixelColor(const PixelSurface& s, int x, int y) {
    const std::uint8_t* px = s.Row(y) + 3 * x;
    return qRgb(px[2], px[1], px[0]);
}

// The window's client area (below the menu bar) as it paints itself, one
// window pixel per image pixel.
QImage Screen(ViewWindow& window) {
    // RGB32 makes every pixel opaque, as qRgb does, so the two can be compared directly.
    return window.grab(window.ClientRect()).toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(ViewWindow, ShowsThePictureOnePixelInFromThePanelCornerAndFollowsItsChanges) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    ViewWindow& view = *viewer.Draw3D;
    panel.Start_Button->click();
    const PixelSurface& surface = view.State().Surface;

    QImage shown = Screen(view);
    // The loops below read up to pixel (499, 499), so a wrong size has to stop the test first.
    ASSERT_EQ(shown.size(), QSize(500, 500));
    int differing = 0;
    // The picture is shifted by one pixel each way, so its last row and column (499) would land at
    // 500, outside the grabbed area; the loops therefore end at 498.
    for (int y = 0; y < 499; ++y)
        for (int x = 0; x < 499; ++x)
            if (shown.pixel(x + 1, y + 1) != PixelColor(surface, x, y)) ++differing;
    // Counting first gives one message instead of up to 249001.
    EXPECT_EQ(differing, 0);

    // The window shows the drawing state's own pixels, not a copy taken at
    // some earlier repaint.
    std::uint8_t* px = static_cast<PassScreen&>(view).DrawingState().Surface.Row(250) + 3 * 250;
    // The bytes are blue 1, green 2, red 3, which reads back as qRgb(3, 2, 1) at (251, 251), one
    // pixel in from (250, 250).
    px[0] = 1, px[1] = 2, px[2] = 3;
    // repaint() paints at once, whereas update() would only queue the painting.
    view.Image->repaint();
    EXPECT_EQ(Screen(view).pixel(251, 251), qRgb(3, 2, 1));
}

TEST(ViewWindow, ResizingChangesNeitherThePictureNorItsSize) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    ViewWindow& view = *viewer.Draw3D;
    panel.Start_Button->click();
    // Taken as a separate vector, since the surface itself is live and would change along with any
    // redraw.
    const std::vector<std::uint8_t> before = PictureBytes(view.State().Surface);

    for (const QSize size : {QSize(700, 650), QSize(300, 200), QSize(500, 500)}) {
        SCOPED_TRACE(size.width());
        const int bar = view.Bar->height();
        // The menu bar takes its height from the window, so it is added to leave a client area of
        // exactly the wanted size.
        view.resize(size + QSize(0, bar));
        // Lets events still queued by the resize run before the geometry is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(view.ClientRect(), QRect(QPoint(0, bar), size));
        EXPECT_EQ(view.Bar->geometry(), QRect(0, 0, size.width(), bar));
        EXPECT_EQ(view.Panel->geometry(), QRect(0, bar, 500, 500));
        EXPECT_EQ(view.Image->geometry(), QRect(1, 1, 500, 500));
        // Comparing inside EXPECT_TRUE keeps a failure from printing the contents of both byte
        // vectors.
        EXPECT_TRUE(PictureBytes(view.State().Surface) == before);
        const QImage shown = Screen(view);
        // Pixel (100, 100) lies inside all three sizes, even 300 x 200.
        EXPECT_EQ(shown.pixel(100, 100), PixelColor(view.State().Surface, 99, 99));
        if (size.width() > 500) {
            // White around the panel.
            EXPECT_EQ(shown.pixel(600, 100), qRgb(255, 255, 255));
            // Below the panel, as the pixel above is to its right; only the 700 x 650 window has
            // room for either.
            EXPECT_EQ(shown.pixel(100, 600), qRgb(255, 255, 255));
        }
    }
}

TEST(ViewWindow, CtrlShiftPSavesThePictureAsPng) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    ViewWindow& view = *viewer.Draw3D;
    panel.Start_Button->click();
    Activate(view);

    // Answer the file dialog with a name without ending: ".png" is added.
    bool dialogSeen = false;
    // The dialog is modal and holds up the key press below until it closes, so a timer running in
    // the dialog's own event loop has to answer it.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // The timer may fire before the dialog is up, or while another modal widget is active; it
        // then tries again 5 ms later.
        if (!dialog || !dialog->isVisible()) return;
        dialogSeen = true;
        dialog->selectFile(dir.filePath(QStringLiteral("picture")));
        // accept() is protected in QFileDialog, so it is called by name through the meta-object
        // system.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    poll.start();
    // Created before the key press, so that a message box raised while saving is noticed.
    MessageBoxWatcher boxes;
    QTest::keyClick(&view, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);

    EXPECT_TRUE(dialogSeen);
    EXPECT_TRUE(boxes.boxes.empty());
    const QString saved = dir.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(QFileInfo::exists(saved));
    QImage image(saved);
    ASSERT_EQ(image.size(), QSize(500, 500));
    // BGR888 has the surface's byte order, so the bytes can be compared without swapping channels.
    image = image.convertToFormat(QImage::Format_BGR888);
    const std::vector<std::uint8_t> picture = PictureBytes(view.State().Surface);
    std::vector<std::uint8_t> read;
    for (int y = 0; y < image.height(); ++y)
        read.insert(read.end(), image.constScanLine(y), image.constScanLine(y) + 1500);
    // PNG is lossless, so the bytes must agree exactly.
    EXPECT_TRUE(read == picture);
}

} // namespace
