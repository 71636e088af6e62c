// What the pass runner needs of the window that shows its drawings: the
// drawing state the passes work on, the repaint of what a layer drew, and
// the picture of a drag.
#pragma once

#include "raster/PixelSurface.h"

#include <string>

class TDraw3D;
class QWidget;

class PassScreen {
  public:
    virtual ~PassScreen() = default;

    // The window, for error boxes and for whether it is shown.
    virtual QWidget& Window() = 0;
    // The drawing state Start's passes work on, and the picture it holds.
    virtual TDraw3D& DrawingState() = 0;
    // The size of the window's client area: the top bound is completed for it.
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;

    // Before a pass clears the picture: the window is shown, showing the
    // drawing state's picture, all of which is to be repainted.
    virtual void ShowDrawingState() = 0;
    // What was drawn since the last repaint: on screen now, or once events
    // are next processed.
    virtual void RepaintDrawn() = 0;
    virtual void UpdateDrawn() = 0;

    // True once the window has been closed: the program is ending.
    virtual bool Closed() const = 0;
    // True while the mouse is held on the picture.
    virtual bool Held() const = 0;
    // The complete picture of a drag, shown over the drawing state's own
    // while the mouse is held; and the message of a drag's pass that stopped.
    virtual void ShowPreview(const PixelSurface& picture) = 0;
    virtual void ShowPreviewMessage(const std::string& message) = 0;
    virtual void HidePreviewMessage() = 0;
    // The drawing state becomes draw's, picture and all, and is shown.
    virtual void Adopt(const TDraw3D& draw) = 0;
};
