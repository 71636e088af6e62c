// The error box and the one general error handler of the desktop program.
#pragma once

#include "core/FloatFault.h"

#include <QString>

#include <exception>

class QWidget;

// A modal error box: title "Error", the critical icon, one OK button.
// Returns when the user has closed it. Below the text, in smaller print,
// the details: what the text means in English and where the error happened
// (none when empty).
void ShowErrorBox(QWidget* parent, const QString& text, const QString& details = QString());
// What a message means in English, when it is one the program knows.
QString MessageMeaning(const QString& text);

// Runs the body of an event handler. Qt lets no exception through its event
// loop, so whatever a handler raises ends here: an arithmetic fault (or any
// other error) abandons the handler, its text is shown in an error box, and
// the program carries on.
template <class Body> void RunHandler(QWidget* parent, Body&& body) {
    try {
        body();
    } catch (const FloatFault& fault) {
        const QString text = QString::fromUtf8(fault.what());
        ShowErrorBox(parent, text, MessageMeaning(text));
    } catch (const std::exception& error) {
        ShowErrorBox(parent, QString::fromUtf8(error.what()));
    }
}
