#include "ui/SurfaceImage.h"

#include <QPaintEvent>
#include <QPainter>

SurfaceImage::SurfaceImage(QWidget* parent) : QWidget(parent) {}

void SurfaceImage::SetSurface(const PixelSurface* surface) {
    surface_ = surface;
    update();
}

QImage WrapSurface(const PixelSurface& surface) {
    return QImage(surface.Bits(), surface.Width(), surface.Height(), surface.BytesPerLine(),
                  QImage::Format_BGR888);
}

void SurfaceImage::paintEvent(QPaintEvent* event) {
    if (!surface_ || surface_->Width() == 0 || surface_->Height() == 0) return;
    QPainter painter(this);
    // Only the damaged part: after a layer, what the layer drew; after a
    // window was moved away, what it had covered.
    const QImage image = WrapSurface(*surface_);
    for (const QRect& rect : event->region())
        painter.drawImage(rect, image, rect);
}
