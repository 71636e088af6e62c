// An image control: paints a pixel surface, or nothing while it has none.
// The surface's pixels are shown as they are, never copied, so a repaint
// always shows what the raster operations have written so far.
#pragma once

#include "raster/PixelSurface.h"

#include <QImage>
#include <QWidget>

class QPaintEvent;

class SurfaceImage : public QWidget {
    Q_OBJECT
  public:
    explicit SurfaceImage(QWidget* parent);
    void SetSurface(const PixelSurface* surface);
    const PixelSurface* Surface() const { return surface_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const PixelSurface* surface_ = nullptr;
};

// The surface as a QImage over the same bytes (24-bit, blue green red).
QImage WrapSurface(const PixelSurface& surface);
