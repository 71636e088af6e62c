// What the Help menu shows: the manual page as text, and the About box.
#pragma once

#include <QString>

class QWidget;

// The manual page of linpersp as plain text: the page of the build tree or
// the installed one, formatted by man (or mandoc); a short summary of the
// program when neither can be found or formatted.
QString ManualText();
// A dialog with the manual's text.
void ShowManual(QWidget* parent);
// The program's name, version and what it does.
QString AboutText();
void ShowAbout(QWidget* parent);
