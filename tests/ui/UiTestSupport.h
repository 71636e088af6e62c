// Helpers for tests that drive the desktop program's windows in-process.
#pragma once

#include "raster/PixelSurface.h"
#include "view/Draw3D.h"
#include "view/DrawingPass.h"
#include "view/PassInputs.h"

#include <QApplication>
#include <QByteArray>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Viewer;
class SurfaceImage;

// The arguments that make the test program run the child of an Exit test:
// Exit clicked during a pass, or while the mouse turns the picture.
inline constexpr const char* kExitDuringPassArg = "--exit-during-pass";
inline constexpr const char* kExitDuringDragArg = "--exit-during-drag";
// ... and while T plays: Exit clicked, or the view window closed.
inline constexpr const char* kExitDuringPlayArg = "--exit-during-play";
inline constexpr const char* kCloseDuringPlayArg = "--close-during-play";
// ... and during a pass whose formulas take long: Exit clicked, or the view
// window closed.
inline constexpr const char* kExitDuringSlowPassArg = "--exit-during-slow-pass";
inline constexpr const char* kCloseDuringSlowPassArg = "--close-during-slow-pass";
// What that child prints if the pass runs to its end after all.
inline constexpr const char* kPassEndedLine = "pass ended";

// Runs this test program as the child that arg names, and expects it to end
// the program with status 0 before its pass ends.
void ExpectChildEndsBeforeItsPass(const char* arg);

// Makes the surface in the model slow to draw: the torus, with a z formula
// near the item limit that spends milliseconds on powers which add nothing,
// over a mesh so fine that a pass would take many minutes.
void MakeSlowSurface(Viewer& viewer);

// Shows the window and waits until it is the active window, so that focus
// changes inside it send focus events.
void Activate(QWidget& window);

// Watches for modal message boxes while the code under test runs (also from
// inside a drawing pass or a focus change), records each one and closes it
// with its OK button.
class MessageBoxWatcher : public QObject {
  public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        // What the box says below its text.
        QString informative;
    };

    MessageBoxWatcher();
    std::vector<Box> boxes;
    // Called while a box is open, before it is closed.
    std::function<void(const Box&)> onBox;

  private:
    void Poll();
    QTimer timer_;
};

// The picture's bytes (blue, green, red), row after row, without padding.
std::vector<std::uint8_t> PictureBytes(const PixelSurface& surface);

// Reads a binary PPM (P6, maxval 255) into the same byte order as
// PictureBytes. Empty on a malformed file.
std::vector<std::uint8_t> ReadPpmAsBgr(const QString& path, int& width, int& height);

// True when every pixel has the colour (given red, green, blue).
bool AllPixels(const PixelSurface& surface, Color color);

// Runs linpersp-render with the arguments and returns the bytes it wrote to
// file.
QByteArray Rendered(const QStringList& args, const QString& file);

// The picture one pass draws on a fresh 500 x 500 drawing state.
std::vector<std::uint8_t> ReferencePicture(const PassInputs& inputs);

// A mouse event sent to the widget at once, or posted to wait in the queue as
// input from the window system does. The position is the widget's own.
void SendMouse(QWidget& widget, QEvent::Type type, QPoint position,
               Qt::MouseButtons buttons = Qt::LeftButton);
void PostMouseMove(QWidget& widget, QPoint position);
// A wheel turn of angleDelta (120 a notch) at the position, as the window
// receives it.
void SendWheel(QWidget& widget, QPoint position, int angleDelta,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Processes events until no redraw asked for by hand is waiting.
void Settle(Viewer& viewer);
// Processes events until the inputs as they stand are drawn: a menu's
// redraw starts once its click has been handled.
void WaitUntilDrawn(Viewer& viewer);

// What the screen shows of an image control: every paint event copies the
// parts it paints from the surface the image shows at that moment, so the
// copy holds exactly what the repaints have put on screen.
class ScreenMirror : public QObject {
  public:
    explicit ScreenMirror(SurfaceImage& image);
    ~ScreenMirror() override;
    // True when the part of the image on screen shows the surface's pixels
    // (the image's last row and column lie under the panel's bevel).
    bool Shows(const PixelSurface& surface) const;
    std::int64_t paintedPixels = 0;
    int paints = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    SurfaceImage& image_;
    std::vector<std::uint8_t> bytes_;
};
