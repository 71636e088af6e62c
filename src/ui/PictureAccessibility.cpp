/*
 * Keeps a screen reader's description of the drawn picture up to date. A completed picture, an
 * edited text and a changed setting all lead to Describe, which builds the text afresh from the
 * runner's drawn inputs and the model's present ones, so nothing has to be remembered between
 * calls.
 */
#include "ui/PictureAccessibility.h"

#include "ui/InputModel.h"
#include "ui/PassRunner.h"
#include "ui/ScreenReaderDescription.h"
#include "ui/SurfaceImage.h"
#include "ui/ViewWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// The image control is a graphic, not a client area to look into.
QAccessibleInterface* PictureInterface(const QString& className, QObject* object) {
    // A null answer leaves objects of other classes to Qt's other accessibility factories.
    if (className != QLatin1String(SurfaceImage::staticMetaObject.className())) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
}

} // namespace

PictureAccessibility::PictureAccessibility(ViewWindow& view, InputModel& model, PassRunner& runner)
    : QObject(&view), view_(view), model_(model), runner_(runner) {
    setObjectName(QStringLiteral("PictureAccessibility"));
    // Factories are installed for the whole process, so the static initialiser does it once,
    // however many of these objects are made.
    static const bool installed = [] {
        QAccessible::installFactory(PictureInterface);
        return true;
    }();
    (void)installed;
    view_.Image->setAccessibleName(QStringLiteral("Picture"));
    connect(&runner_, &PassRunner::PictureShown, this, &PictureAccessibility::Describe);
    connect(&model_, &InputModel::TextChanged, this, &PictureAccessibility::Describe);
    connect(&model_, &InputModel::SettingsChanged, this, &PictureAccessibility::Describe);
    Describe();
}

void PictureAccessibility::Describe() {
    const std::optional<PassInputs>& drawn = runner_.DrawnInputs();
    QString text = QStringLiteral("Nothing drawn yet");
    if (drawn) {
        text = QString::fromStdString(ScreenReaderDescription(*drawn));
        // Inputs set back to the drawn ones compare equal again, and the added words go at the
        // next signal.
        if (model_.Inputs() != *drawn) text += QStringLiteral("; the inputs have changed since");
    }
    // An unchanged text is not set again, so that further edits after the first do not announce
    // the same description.
    if (view_.Image->accessibleDescription() != text) view_.Image->setAccessibleDescription(text);
}
