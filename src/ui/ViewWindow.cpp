#include "ui/ViewWindow.h"
#include "raster/ClearSurface.h"

#include "ui/HandChanges.h"
#include "ui/InputModel.h"
#include "ui/NavigationSteps.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QUrl>
#include <QWheelEvent>

namespace {

// The picture's size, in pixels: the window's client area at the start.
constexpr int kPictureSize = 500;

// The one local file among dropped data, or an empty name.
QString DroppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile()) return {};
    return urls.constFirst().toLocalFile();
}

// The label for the message of a drag's pass that stopped: across the top of
// a picture width pixels wide, over it, hidden until there is a message.
QLabel* MakePreviewMessage(QWidget& parent, int width) {
    auto* message = new QLabel(&parent);
    message->setObjectName(QStringLiteral("DragMessage"));
    message->setWordWrap(true);
    message->setAttribute(Qt::WA_TransparentForMouseEvents);
    message->setStyleSheet(
        QStringLiteral("background: rgba(255, 255, 255, 220); color: black; padding: 3px;"));
    message->setGeometry(6, 6, width - 12, 22);
    message->hide();
    return message;
}

} // namespace

ViewWindow::ViewWindow() {
    setObjectName(QStringLiteral("Draw3D"));
    setWindowTitle(QStringLiteral("Param Plane - Hide of Edges"));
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

    Image = new SurfaceImage(Panel);
    Image->setObjectName(QStringLiteral("Image"));

    // The bar speaks in the desktop's own font and colours, not the
    // picture's white.
    Bar = new QMenuBar(this);
    Bar->setObjectName(QStringLiteral("MenuBar"));
    Bar->setFont(QApplication::font());
    Bar->setPalette(QApplication::palette());
    Bar->setAutoFillBackground(true);
    Bar->setAccessibleName(QStringLiteral("Menu bar"));
    Bar->setAccessibleDescription(QStringLiteral("The File, Edit, View and Help menus"));

    move(370, 100);
    resize(kPictureSize, kPictureSize);
    Realign();
    SetImageAlign(ControlAlign::None);
    state_.Recorder = &repaints_;
    SetImageSize(kPictureSize, kPictureSize);

    message_ = MakePreviewMessage(*Panel, kPictureSize);

    // Moves without a button too, so that a drag whose release went to
    // another window ends at the next move; the image and its panel pass
    // them on to the window.
    for (QWidget* widget :
         {static_cast<QWidget*>(this), static_cast<QWidget*>(Panel), static_cast<QWidget*>(Image)})
        widget->setMouseTracking(true);
    setAcceptDrops(true);
}

ViewWindow::~ViewWindow() = default;

void ViewWindow::Attach(InputModel& model, HandChanges& runner) {
    model_ = &model;
    runner_ = &runner;
}

void ViewWindow::SetPanelAlign(ControlAlign align) {
    panelAlign_ = align;
    Realign();
}

void ViewWindow::SetImageAlign(ControlAlign align) {
    imageAlign_ = align;
    Realign();
}

QRect ViewWindow::ClientRect() const {
    return rect().adjusted(0, barHeight_, 0, 0);
}

void ViewWindow::FitMenuBar() {
    const int height = Bar->sizeHint().height();
    const int grown = height - barHeight_;
    barHeight_ = height;
    Panel->move(Panel->x(), Panel->y() + grown);
    resize(width(), this->height() + grown);
    Realign();
}

void ViewWindow::Realign() {
    Bar->setGeometry(0, 0, width(), barHeight_);
    if (panelAlign_ == ControlAlign::Client) Panel->setGeometry(ClientRect());
    // Inside the panel's one-pixel bevel.
    if (imageAlign_ == ControlAlign::Client) Image->setGeometry(Panel->contentsRect());
}

bool ViewWindow::SetImageSize(std::int32_t W, std::int32_t H) {
    // The running pass's loop and picture are in the drawing state.
    if (runner_ && runner_->Drawing()) return false;
    SetPanelAlign(ControlAlign::None);
    Panel->resize(W, H);
    SetImageAlign(ControlAlign::None);
    state_.SetImageSize(W, H);
    repaints_.SetSize(W, H);
    // Nothing has been drawn yet: show white, like the window around it.
    ClearSurface(state_.Surface, Color{255, 255, 255});
    Image->SetSurface(&state_.Surface);
    Image->resize(W, H);
    Image->show();
    return true;
}

void ViewWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Realign();
}

void ViewWindow::closeEvent(QCloseEvent* event) {
    // The view window is the main window: closing it ends the program. The
    // message loop stops once the running handler has returned to it; a
    // drawing pass returns at once.
    QWidget::closeEvent(event);
    closed_ = true;
    QCoreApplication::exit(0);
}

// What the pass runner shows.

void ViewWindow::ShowDrawingState() {
    show();
    if (Image->Surface() != &state_.Surface) Image->SetSurface(&state_.Surface);
    // The picture is about to be cleared.
    repaints_.MarkAll();
}

void ViewWindow::RepaintDrawn() {
    Image->repaint(repaints_.Take());
}

void ViewWindow::UpdateDrawn() {
    Image->update(repaints_.Take());
}

void ViewWindow::ShowPreview(const PixelSurface& picture) {
    shown_ = picture;
    Image->SetSurface(&shown_);
    message_->hide();
}

void ViewWindow::ShowPreviewMessage(const std::string& message) {
    message_->setText(QString::fromStdString(message));
    message_->adjustSize();
    message_->resize(state_.Surface.Width() - 12, message_->height());
    message_->show();
    message_->raise();
}

void ViewWindow::HidePreviewMessage() {
    message_->hide();
}

void ViewWindow::Adopt(const TDraw3D& draw) {
    // The drawing state as the pass left draw, picture and all.
    DrawRecorder* const recorder = state_.Recorder;
    state_ = draw;
    state_.Recorder = recorder;
    repaints_.Take();
    show();
    Image->SetSurface(&state_.Surface);
}

// Input.

QPointF ViewWindow::PicturePosition(QPointF position) const {
    return Image->mapFrom(this, position);
}

bool ViewWindow::OnPicture(QPointF position) const {
    const QRect shown = Image->geometry().translated(Panel->pos()).intersected(Panel->geometry());
    return shown.contains(position.toPoint());
}

void ViewWindow::mousePressEvent(QMouseEvent* event) {
    if (runner_ && event->button() == Qt::LeftButton && OnPicture(event->position()) &&
        ReadViewAngles(*model_, pressAngles_)) {
        dragging_ = true;
        dragChanged_ = false;
        pressPosition_ = event->position();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ViewWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return QWidget::mouseMoveEvent(event);
    // A release that never arrived (another window took the mouse) ends
    // the drag at the next move.
    if (!(event->buttons() & Qt::LeftButton)) return Release();
    const QPointF moved = event->position() - pressPosition_;
    if (WriteViewAngles(*model_, TurnedAngles(pressAngles_, moved.x(), moved.y()))) {
        dragChanged_ = true;
        runner_->ChangedByHand();
    }
}

void ViewWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (dragging_ && event->button() == Qt::LeftButton) return Release();
    QWidget::mouseReleaseEvent(event);
}

void ViewWindow::Release() {
    dragging_ = false;
    // The last picture of the drag becomes the window's own, or Start shows
    // what is wrong with the texts.
    if (dragChanged_) {
        model_->EndStep();
        runner_->Released();
    }
}

void ViewWindow::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (!runner_ || delta == 0 || !OnPicture(event->position())) return QWidget::wheelEvent(event);
    const double factor = WheelFactor(delta);
    if (event->modifiers() & Qt::ControlModifier) {
        // In parallel projection the distance does not change the picture's
        // scale: the picture window is scaled about its centre instead.
        if (model_->Inputs().settings.projection == Projection::Parallel)
            Zoom(state_.Surface.Width() / 2.0, state_.Surface.Height() / 2.0, factor);
        else
            ScaleDistance(factor);
    } else {
        const QPointF at = PicturePosition(event->position());
        Zoom(at.x(), at.y(), factor);
    }
}

void ViewWindow::keyPressEvent(QKeyEvent* event) {
    if (!runner_) return QWidget::keyPressEvent(event);
    if (event->isAutoRepeat() && keyRepeatsStopped_) return;
    keyRepeatsStopped_ = false;
    const double pixels = kDegreesPerKey / kDegreesPerPixel;
    switch (event->key()) {
    // An arrow turns as a drag in its direction would.
    case Qt::Key_Left: return Turn(-pixels, 0);
    case Qt::Key_Right: return Turn(pixels, 0);
    case Qt::Key_Up: return Turn(0, -pixels);
    case Qt::Key_Down: return Turn(0, pixels);
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        return Zoom(state_.Surface.Width() / 2.0, state_.Surface.Height() / 2.0,
                    event->key() == Qt::Key_Plus ? 1 / kZoomPerNotch : kZoomPerNotch);
    case Qt::Key_Home: return Home();
    default: return QWidget::keyPressEvent(event);
    }
}

void ViewWindow::Turn(double dx, double dy) {
    ViewAngles angles;
    if (!ReadViewAngles(*model_, angles)) return;
    if (!WriteViewAngles(*model_, TurnedAngles(angles, dx, dy))) return;
    model_->EndStep();
    runner_->ChangedByHand();
}

void ViewWindow::Zoom(double column, double row, double factor) {
    if (!ZoomInputs(*model_, column, row, state_.Surface.Width(), state_.Surface.Height(), factor))
        return;
    // The top bound follows from the others, as when one leaves their edits.
    runner_->CompleteTopBound();
    model_->EndStep();
    runner_->ChangedByHand();
}

void ViewWindow::ScaleDistance(double factor) {
    if (!ScaleDistanceInput(*model_, factor)) return;
    model_->EndStep();
    runner_->ChangedByHand();
}

void ViewWindow::Home() {
    HomeInputs(*model_, HomeView);
    model_->EndStep();
    // Home always draws, also when the texts were there already.
    runner_->ChangedByHand();
}

void ViewWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (!contextMenu_) return QWidget::contextMenuEvent(event);
    contextMenu_->popup(event->globalPos());
}

void ViewWindow::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void ViewWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void ViewWindow::dropEvent(QDropEvent* event) {
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    // Once the drop has been answered: the drag source waits for that.
    QMetaObject::invokeMethod(
        this, [this, path] { emit FileDropped(path); }, Qt::QueuedConnection);
}
