#include "ui/ViewWindow.h"

#include "raster/PixelSurface.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetSurface(const PixelSurface* surface) {
    surface_ = surface;
    update();
}

QImage WrapSurface(const PixelSurface& surface) {
    return QImage(surface.Bits(), surface.Width(), surface.Height(), surface.BytesPerLine(),
                  QImage::Format_BGR888);
}

void TImage::paintEvent(QPaintEvent* event) {
    if (!surface_ || surface_->Width() == 0 || surface_->Height() == 0) return;
    QPainter painter(this);
    // Only the damaged part: after a layer, what the layer drew; after a
    // window was moved away, what it had covered.
    const QImage image = WrapSurface(*surface_);
    for (const QRect& rect : event->region())
        painter.drawImage(rect, image, rect);
}

TViewWindow::TViewWindow() {
    setObjectName(QStringLiteral("Draw3D"));
    setWindowTitle(QStringLiteral("3-D View Window "));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    setFont(font);

    // White around the picture when the window is made larger than it.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    Panel = new QFrame(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel->setLineWidth(1);

    Image = new TImage(Panel);
    Image->setObjectName(QStringLiteral("Image"));

    move(311, 91);
    resize(500, 500);
    Panel->setGeometry(0, 0, 500, 500);
    Realign();
}

void TViewWindow::SetPanelAlign(TAlign align) {
    panelAlign_ = align;
    Realign();
}

void TViewWindow::SetImageAlign(TAlign align) {
    imageAlign_ = align;
    Realign();
}

void TViewWindow::Realign() {
    if (panelAlign_ == TAlign::Client) Panel->setGeometry(rect());
    // Inside the panel's one-pixel bevel.
    if (imageAlign_ == TAlign::Client) Image->setGeometry(Panel->contentsRect());
}

void TViewWindow::SetImageSize(std::int32_t W, std::int32_t H) {
    SetPanelAlign(TAlign::None);
    Panel->resize(W, H);
    SetImageAlign(TAlign::None);
    State.SetImageSize(W, H);
    // Nothing has been drawn yet: show white, like the window around it.
    ClearSurface(State.Surface, Color{255, 255, 255});
    Image->SetSurface(&State.Surface);
    Image->resize(W, H);
    Image->show();
}

void TViewWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Realign();
}

void TViewWindow::closeEvent(QCloseEvent* event) {
    // The view window is the main window: closing it ends the program. The
    // message loop stops once the running handler (a drawing pass, say) has
    // returned to it.
    QWidget::closeEvent(event);
    QCoreApplication::exit(0);
}
