/*
 * Shows an error in a modal box and turns the gloss of a known message into a sentence for its
 * details.
 */
#include "ui/ErrorBox.h"

#include "core/Messages.h"

#include <QMessageBox>

#include <string>

void ShowErrorBox(QWidget* parent, const QString& text, const QString& details) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok, parent);
    if (!details.isEmpty()) box.setInformativeText(details);
    box.exec();
}

QString MessageMeaning(const QString& text) {
    const std::string message = text.toStdString();
    const std::string_view gloss = MessageGloss(message);
    if (gloss.empty()) return {};
    QString meaning = QString::fromUtf8(gloss.data(), qsizetype(gloss.size()));
    // An empty gloss has returned above, so there is a first character to raise.
    meaning[0] = meaning[0].toUpper();
    return meaning + QLatin1Char('.');
}
