/*
 * Keeps one word-wrapped label along the bottom edge of the picture in step with the pictures
 * shown: each PictureShown signal of the runner rebuilds its text from the runner's two records of
 * undefined points, and the label hides when neither gives a text.
 */
#include "ui/UndefinedStatus.h"

#include "reports/SceneNote.h"
#include "reports/UndefinedReport.h"
#include "ui/PassRunner.h"
#include "ui/ViewWindow.h"

#include <QLabel>

#include <algorithm>

UndefinedStatus::UndefinedStatus(ViewWindow& view, PassRunner& runner)
    : QObject(&view), view_(view), runner_(runner) {
    setObjectName(QStringLiteral("UndefinedStatus"));
    label_ = new QLabel(view.Panel);
    label_->setObjectName(QStringLiteral("UndefinedStatusLine"));
    label_->setWordWrap(true);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label_->setStyleSheet(
        QStringLiteral("background: rgba(255, 255, 255, 220); color: black; padding: 3px;"));
    label_->hide();
    connect(&runner_, &PassRunner::PictureShown, this, &UndefinedStatus::Show);
}

void UndefinedStatus::Show() {
    // In a scene, the surface of each first point is named.
    auto surface = [this](const UndefinedPoints& points) {
        // There may be no drawn inputs, or fewer surfaces than the index asks for; the warning
        // then gets an empty name.
        const std::optional<PassInputs>& drawn = runner_.DrawnInputs();
        return drawn && points.surface < drawn->SurfaceCount()
                   ? SurfaceNameInScene(*drawn, points.surface)
                   : std::string();
    };
    const UndefinedPoints& holes = runner_.ShownUndefined();
    const UndefinedPoints& colourless = runner_.ShownColourUndefined();
    std::string text = UndefinedWarning(holes, surface(holes));
    if (const std::string plain = ColourUndefinedWarning(colourless, surface(colourless));
        !plain.empty())
        text += (text.empty() ? "" : "\n") + plain;
    if (text.empty()) {
        label_->hide();
        return;
    }
    label_->setText(QString::fromStdString(text));
    // Across the bottom of the picture, as large as it is now.
    const int width = view_.State().Surface.Width();
    const int height = view_.State().Surface.Height();
    // Fixed before adjustSize, so that the wrapped height is worked out for this width.
    label_->setFixedWidth(std::max(1, width - 2));
    label_->adjustSize();
    // One pixel row stays free below: a height of 300 and a label of 22 give row 277. A label
    // taller than the picture starts at row 0.
    label_->move(1, std::max(0, height - 1 - label_->height()));
    label_->show();
    label_->raise();
}
