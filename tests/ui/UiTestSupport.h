// Helpers for tests that drive the desktop program's windows in-process.
#pragma once

#include "raster/PixelSurface.h"
#include "view/Draw3D.h"
#include "view/DrawingPass.h"
#include "view/PassInputs.h"

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The argument that makes the test program run the Exit-during-a-pass child.
inline constexpr const char* kExitDuringPassArg = "--exit-during-pass";
// What that child prints if the pass runs to its end after all.
inline constexpr const char* kPassEndedLine = "pass ended";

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

// The picture one pass draws on a fresh 500 x 500 drawing state.
std::vector<std::uint8_t> ReferencePicture(const PassInputs& inputs);
