#include "ui/ViewInteraction.h"

#include "core/FloatFault.h"
#include "core/NumberText.h"
#include "ui/ControlPanel.h"
#include "ui/PanelInputs.h"
#include "view/DrawingPass.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>
#include <exception>

namespace {

// Draws without a window: nothing to show between layers, no events let
// through, and an error is kept, not shown in a box.
class PreviewHost final : public PassHost {
  public:
    void ShowError(const std::string& text) override { message = text; }
    std::string message;
};

double ReadEdit(const QLineEdit* edit) {
    return ReadNumber(edit->text().toStdString());
}

// Writes the text if it differs; true when it did.
bool SetEdit(QLineEdit* edit, const std::string& text) {
    const QString value = QString::fromStdString(text);
    if (edit->text() == value) return false;
    edit->setText(value);
    return true;
}

} // namespace

ViewInteraction::ViewInteraction(TControl_Panel& panel)
    : panel_(panel), view_(*panel.Draw3D), scheduler_([this] { Redraw(); }) {
    const PixelSurface& surface = view_.State.Surface;
    repaints_.SetSize(surface.Width(), surface.Height());
    view_.State.Recorder = &repaints_;
    preview_.SetImageSize(surface.Width(), surface.Height());

    message_ = new QLabel(view_.Panel);
    message_->setObjectName(QStringLiteral("DragMessage"));
    message_->setWordWrap(true);
    message_->setAttribute(Qt::WA_TransparentForMouseEvents);
    message_->setStyleSheet(
        QStringLiteral("background: rgba(255, 255, 255, 220); color: black; padding: 3px;"));
    message_->setGeometry(6, 6, surface.Width() - 12, 22);
    message_->hide();

    // Moves without a button too, so that a drag whose release went to
    // another window ends at the next move.
    view_.Image->setMouseTracking(true);
    view_.Image->installEventFilter(this);
    view_.installEventFilter(this);
}

ViewInteraction::~ViewInteraction() {
    view_.Image->removeEventFilter(this);
    view_.removeEventFilter(this);
    if (view_.State.Recorder == &repaints_) view_.State.Recorder = nullptr;
}

bool ViewInteraction::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_.Image) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) return Press(mouse->position());
            break;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A release that never arrived (another window took the mouse)
            // ends the drag at the next move.
            if (dragging_ && !(mouse->buttons() & Qt::LeftButton)) return Release();
            return Move(mouse->position());
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) return Release();
            break;
        case QEvent::Wheel: return Wheel(*static_cast<QWheelEvent*>(event));
        default: break;
        }
    } else if (watched == &view_ && event->type() == QEvent::KeyPress) {
        return Key(*static_cast<QKeyEvent*>(event));
    }
    return QObject::eventFilter(watched, event);
}

bool ViewInteraction::ReadAngles(ViewAngles& angles) const {
    try {
        angles.alfa = ReadEdit(panel_.EditAlfa);
        angles.beta = ReadEdit(panel_.EditBeta);
        return true;
    } catch (const FloatFault&) {
        // An angle beyond the range of a double: nothing to turn from.
        return false;
    }
}

bool ViewInteraction::Press(QPointF position) {
    if (!ReadAngles(pressAngles_)) return false;
    dragging_ = true;
    dragChanged_ = false;
    pressPosition_ = position;
    return true;
}

bool ViewInteraction::Move(QPointF position) {
    if (!dragging_) return false;
    const QPointF moved = position - pressPosition_;
    const ViewAngles angles = TurnedAngles(pressAngles_, moved.x(), moved.y());
    const bool alfa = SetEdit(panel_.EditAlfa, FormatAngle(angles.alfa));
    const bool beta = SetEdit(panel_.EditBeta, FormatAngle(angles.beta));
    if (alfa || beta) {
        dragChanged_ = true;
        Changed();
    }
    return true;
}

bool ViewInteraction::Release() {
    if (!dragging_) return false;
    dragging_ = false;
    // The last picture of the drag becomes the window's own, or Start shows
    // what is wrong with the texts.
    if (dragChanged_) scheduler_.Request();
    return true;
}

bool ViewInteraction::Wheel(QWheelEvent& event) {
    const int delta = event.angleDelta().y();
    if (delta == 0) return false;
    const double factor = WheelFactor(delta);
    if (event.modifiers() & Qt::ControlModifier)
        ScaleDistance(factor);
    else
        Zoom(event.position().x(), event.position().y(), factor);
    return true;
}

bool ViewInteraction::Key(QKeyEvent& event) {
    const double pixels = kDegreesPerKey / kDegreesPerPixel;
    switch (event.key()) {
    // An arrow turns as a drag in its direction would.
    case Qt::Key_Left: Turn(-pixels, 0); return true;
    case Qt::Key_Right: Turn(pixels, 0); return true;
    case Qt::Key_Up: Turn(0, -pixels); return true;
    case Qt::Key_Down: Turn(0, pixels); return true;
    case Qt::Key_Plus:
    case Qt::Key_Minus: {
        const PixelSurface& surface = view_.State.Surface;
        Zoom(surface.Width() / 2.0, surface.Height() / 2.0,
             event.key() == Qt::Key_Plus ? 1 / kZoomPerNotch : kZoomPerNotch);
        return true;
    }
    case Qt::Key_Home: Home(); return true;
    default: return false;
    }
}

void ViewInteraction::Turn(double dx, double dy) {
    ViewAngles angles;
    if (!ReadAngles(angles)) return;
    angles = TurnedAngles(angles, dx, dy);
    const bool alfa = SetEdit(panel_.EditAlfa, FormatAngle(angles.alfa));
    const bool beta = SetEdit(panel_.EditBeta, FormatAngle(angles.beta));
    if (alfa || beta) Changed();
}

void ViewInteraction::Zoom(double column, double row, double factor) {
    const PixelSurface& surface = view_.State.Surface;
    PictureWindow zoomed;
    try {
        const PictureWindow window{ReadEdit(panel_.EditX1), ReadEdit(panel_.EditX2),
                                   ReadEdit(panel_.EditY1), ReadEdit(panel_.EditY2)};
        zoomed = ZoomedWindow(window, column, row, surface.Width(), surface.Height(), factor);
    } catch (const FloatFault&) {
        // Bounds that cannot be scaled stay as they are.
        return;
    }
    const double pixel = std::abs(zoomed.x2 - zoomed.x1) / surface.Width();
    SetEdit(panel_.EditX1, FormatBound(zoomed.x1, pixel));
    SetEdit(panel_.EditX2, FormatBound(zoomed.x2, pixel));
    SetEdit(panel_.EditY1, FormatBound(zoomed.y1, pixel));
    // The top bound follows from the others, as when one leaves their edits.
    panel_.SetY2();
    Changed();
}

void ViewInteraction::ScaleDistance(double factor) {
    double distance = 0.0;
    try {
        distance = CheckedMul(ReadEdit(panel_.EditD), factor);
    } catch (const FloatFault&) {
        return;
    }
    if (SetEdit(panel_.EditD, FormatDistance(distance))) Changed();
}

void ViewInteraction::Home() {
    const PassInputs initial;
    SetEdit(panel_.EditAlfa, initial.Alfa);
    SetEdit(panel_.EditBeta, initial.Beta);
    SetEdit(panel_.EditD, initial.D);
    SetEdit(panel_.EditX1, initial.X1);
    SetEdit(panel_.EditX2, initial.X2);
    SetEdit(panel_.EditY1, initial.Y1);
    SetEdit(panel_.EditY2, initial.Y2);
    // Home always draws, also when the texts were there already.
    Changed();
}

void ViewInteraction::Changed() {
    // A Start pass still drawing draws an older picture: it stops at the end
    // of its current layer.
    ++generation_;
    scheduler_.Request();
}

void ViewInteraction::Redraw() {
    const PassInputs inputs = ReadPanelInputs(panel_);
    const bool fresh = !previewDrawn_ || inputs != previewInputs_;
    if (fresh) RunPreview(inputs);
    if (dragging_) {
        if (fresh) ShowPreview();
        return;
    }
    message_->hide();
    if (previewFinished_) {
        Adopt();
    } else {
        // As Start would: the error box, and the picture as the pass leaves it.
        ++generation_;
        previewDrawn_ = false;
        panel_.Plocha();
    }
}

void ViewInteraction::RunPreview(const PassInputs& inputs) {
    ++previewPasses_;
    previewInputs_ = inputs;
    previewDrawn_ = true;
    PreviewHost host;
    std::string message;
    try {
        const PassResult result = RunDrawingPass(preview_, inputs, host);
        if (result.outcome != PassOutcome::Finished) message = result.message;
    } catch (const std::exception& error) {
        // The arithmetic faults, or anything else that ends a pass.
        message = error.what();
    }
    previewFinished_ = message.empty();
    previewMessage_ = message;
}

void ViewInteraction::ShowPreview() {
    if (previewFinished_) {
        shown_ = preview_.Surface;
        view_.Image->SetSurface(&shown_);
        message_->hide();
    } else {
        // The last complete picture stays; the message goes over it.
        message_->setText(QString::fromStdString(previewMessage_));
        message_->adjustSize();
        message_->resize(view_.State.Surface.Width() - 12, message_->height());
        message_->show();
        message_->raise();
    }
}

void ViewInteraction::Adopt() {
    // The drawing state as a pass on these texts leaves it, picture and all.
    DrawRecorder* const recorder = view_.State.Recorder;
    view_.State = preview_;
    view_.State.Recorder = recorder;
    // The picture is now that of these texts, for whatever is made of the
    // last drawing (the SVG of the view window's menu).
    panel_.DrawnInputs = previewInputs_;
    repaints_.Take();
    view_.show();
    view_.Image->SetSurface(&view_.State.Surface);
    // Any Start pass still running would draw over it.
    ++generation_;
}
