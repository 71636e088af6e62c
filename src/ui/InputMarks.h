// What the control panel says about its edits: a tooltip on each that tells
// what it holds, and a mark (a tinted background and a line in the tooltip)
// on a text the program cannot use as it stands. Marks only inform: a marked
// input is read and drawn exactly as an unmarked one.
#pragma once

#include "view/DrawSettings.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

class QLineEdit;

// The background of a marked edit.
inline constexpr QColor kMarkColor(255, 208, 208);

// The mark of a numeric edit's text, or empty when the text is a number that
// can be read or a formula of constants with a value (view/NumericInput.h):
// "No valid number, read as 0", and for a formula of constants without a
// value, why ("No valid number, read as 0 — as a formula it stops: ...").
std::string NumberMark(std::string_view text, const DrawSettings& settings);

// The line of a numeric edit's tooltip for a formula of constants with a
// value ("Formula of constants, read as 6.283185307179586"); empty for any
// other text.
std::string NumberValueNote(std::string_view text, const DrawSettings& settings);

// The mark of a formula that does not compile, or empty when it compiles:
// the compiler's message, and where the engine can tell, the character at
// fault and why ("Chybny vyraz — character 7: ')' without '('"), and on a
// line of its own what to write instead of a word or sign the language does
// not know ("'log': write ln(...) ..."). A formula
// that compiles but can never give a value ("2r": two values, no operator
// between them) is marked with the message its evaluation always ends in.
std::string FormulaMark(std::string_view formula);

// The mark of a formula whose evaluation stopped a drawing pass: the message,
// what it means and where it happened
// ("Nepřípustný argument logaritmu — logarithm of a value ≤ 0, at r = 0, s = 3.14").
std::string EvaluationMark(const std::string& message, double r, double s);

class InputMarks : public QObject {
  public:
    enum class Kind { Number, Formula };

    explicit InputMarks(QObject* parent = nullptr);

    // Checks the edit's text now and whenever it changes; what describes
    // what the edit holds, in its tooltip.
    void Watch(QLineEdit* edit, Kind kind, const QString& what);

    // Marks a formula edit whose evaluation stopped a pass, until its text
    // changes or ClearEvaluationMarks.
    void MarkEvaluation(QLineEdit* edit, const std::string& message, double r, double s);
    // Marks an edit whose text a pass stopped at (a limit of r or s), with
    // the mark given, until its text changes or ClearEvaluationMarks.
    void MarkField(QLineEdit* edit, const std::string& mark);
    void ClearEvaluationMarks();

    // Marks an edit whose input the pass draws, but not as the user may
    // expect (an eye distance of 0, say); an empty warning takes the mark
    // off. A mark of the text itself or of its evaluation comes first.
    void SetWarning(QLineEdit* edit, const std::string& warning);

    // The mark an edit carries now, empty when none.
    QString MarkOf(const QLineEdit* edit) const;

    // The settings whose constants K, N and T the numeric edits' formulas of
    // constants read; checks those edits again when the constants change.
    void SetSettings(const DrawSettings& settings);

  private:
    struct Watched {
        QLineEdit* edit = nullptr;
        Kind kind = Kind::Number;
        QString what;
        std::string textMark;       // of the text as it stands
        std::string valueNote;      // the value of a formula of constants
        std::string evaluationMark; // of the last pass
        std::string warningMark;    // of the inputs together
    };

    Watched* Find(const QLineEdit* edit);
    const Watched* Find(const QLineEdit* edit) const;
    void TextChanged(Watched& watched);
    void CheckText(Watched& watched);
    void Show(const Watched& watched);

    std::vector<Watched> watched_;
    DrawSettings settings_;
};
