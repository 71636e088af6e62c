// The view window: shows the picture that the drawing pass paints, and owns
// the one drawing state the pass works on.
#pragma once

#include "view/Draw3D.h"

#include <QFrame>
#include <QImage>
#include <QWidget>

#include <cstdint>

class QCloseEvent;
class QPaintEvent;
class QResizeEvent;

// How a control follows its parent: filling the parent's client area, or
// keeping its own place and size.
enum class TAlign { None, Client };

// An image control: paints a pixel surface, or nothing while it has none.
// The surface's pixels are shown as they are, never copied, so a repaint
// always shows what the raster operations have written so far.
class TImage : public QWidget {
    Q_OBJECT
  public:
    explicit TImage(QWidget* parent);
    void SetSurface(const PixelSurface* surface);
    const PixelSurface* Surface() const { return surface_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const PixelSurface* surface_ = nullptr;
};

// The surface as a QImage over the same bytes (24-bit, blue green red).
QImage WrapSurface(const PixelSurface& surface);

class TViewWindow : public QWidget {
    Q_OBJECT
  public:
    TViewWindow();

    // The drawing state: camera, picture window, quad corners, parameters,
    // and the picture itself, which Image shows.
    TDraw3D State;

    QFrame* Panel = nullptr;
    TImage* Image = nullptr;

    void SetPanelAlign(TAlign align);
    void SetImageAlign(TAlign align);
    TAlign PanelAlign() const { return panelAlign_; }
    TAlign ImageAlign() const { return imageAlign_; }

    // A new W x H picture. The panel and the image stop following the window,
    // so that resizing it later changes neither the picture nor its size.
    void SetImageSize(std::int32_t W, std::int32_t H);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void Realign();

    TAlign panelAlign_ = TAlign::Client;
    TAlign imageAlign_ = TAlign::Client;
};
