#include "ui/InputMarks.h"

#include "core/FloatFault.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "formula/Formula.h"
#include "formula/FormulaFault.h"
#include "formula/FormulaHints.h"
#include "formula/ProgramStack.h"
#include "view/NumericInput.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QToolTip>

#include <charconv>

namespace {

constexpr const char* kDash = " \u2014 ";

// Texts go to the engine as the control panel passes them: UTF-8 bytes.
std::string Bytes(const QString& text) {
    return text.toUtf8().toStdString();
}

// Whether the edit shows its whole text: what the frame and the edit's own
// margins leave of its width.
bool TextFits(const QLineEdit& edit) {
    const int frame = edit.hasFrame()
                          ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit)
                          : 0;
    const QMargins margins = edit.textMargins();
    // QLineEdit keeps two more pixels clear on either side of its text.
    const int room = edit.width() - 2 * frame - margins.left() - margins.right() - 4;
    return edit.fontMetrics().horizontalAdvance(edit.text()) <= room;
}

// The mark of a formula that compiles but can never give a value: what its
// evaluation always ends in, and why.
std::string StackMark(std::string_view formula) {
    TFormulaProgram program;
    std::string message;
    try {
        CompileFormula(formula, message, program);
    } catch (const FloatFault&) {
        return {};
    }
    if (!message.empty()) return {};
    const ProgramStackFault fault = CheckProgramStack(program);
    if (fault.item == 0) return {};
    return std::string(FormulaMessage::BadExpressionEval) + kDash +
           "never gives a value: " + fault.reason;
}

// The edit's text in lines that fit the screen's width in the tooltip's
// font: a long formula has no blanks to break at, so it is cut anywhere.
QString WrappedToScreen(const QLineEdit& edit) {
    QString text = edit.text();
    const QScreen* screen = edit.screen();
    if (!screen) return text;
    const QFontMetrics metrics(QToolTip::font());
    // The tooltip's frame and margins, with room to spare.
    const int room = screen->availableGeometry().width() - 40;
    QStringList lines;
    QString line;
    for (const QChar c : text) {
        if (!line.isEmpty() && metrics.horizontalAdvance(line + c) > room) {
            lines << line;
            line.clear();
        }
        line += c;
    }
    lines << line;
    return lines.join(u'\n');
}

} // namespace

std::string NumberMark(std::string_view text, const DrawSettings& settings) {
    if (!IsValidNumber(text)) {
        const NumericReading reading = ReadNumericInput(text, settings);
        if (reading.kind == NumericReading::Kind::Expression) return {};
        std::string mark = "No valid number, read as " + ShortestText(reading.value);
        if (!reading.fault.empty()) mark += kDash + ("as a formula it stops: " + reading.fault);
        return mark;
    }
    try {
        ReadNumber(text);
    } catch (const FloatFault& fault) {
        return std::string("Too large for a double") + kDash + fault.what();
    }
    return {};
}

std::string NumberValueNote(std::string_view text, const DrawSettings& settings) {
    if (IsValidNumber(text)) return {};
    const NumericReading reading = ReadNumericInput(text, settings);
    if (reading.kind != NumericReading::Kind::Expression) return {};
    return "Formula of constants, read as " + ShortestText(reading.value);
}

std::string FormulaMark(std::string_view formula) {
    const FormulaFault fault = FindFormulaFault(formula);
    if (fault.message.empty()) return StackMark(formula);
    std::string mark = fault.message;
    if (fault.reason.empty()) return mark;
    mark += kDash;
    if (fault.position > 0) {
        char buf[16];
        const auto res = std::to_chars(buf, buf + sizeof buf, fault.position);
        mark += "character " + std::string(buf, res.ptr) + ": ";
    }
    mark += fault.reason;
    if (const std::string hint = FormulaHintFor(formula); !hint.empty()) (mark += '\n') += hint;
    return mark;
}

std::string EvaluationMark(const std::string& message, double r, double s) {
    std::string mark = message;
    const std::string_view gloss = MessageGloss(message);
    if (!gloss.empty()) (mark += kDash) += gloss;
    return mark + ", at r = " + ShortestText(r) + ", s = " + ShortestText(s);
}

InputMarks::InputMarks(QObject* parent) : QObject(parent) {}

void InputMarks::Watch(QLineEdit* edit, Kind kind, const QString& what) {
    watched_.push_back({edit, kind, what, {}, {}, {}, {}});
    TextChanged(watched_.back());
    connect(edit, &QLineEdit::textChanged, this, [this, edit] {
        if (Watched* watched = Find(edit)) TextChanged(*watched);
    });
}

void InputMarks::MarkEvaluation(QLineEdit* edit, const std::string& message, double r, double s) {
    Watched* watched = Find(edit);
    if (!watched) return;
    watched->evaluationMark = EvaluationMark(message, r, s);
    Show(*watched);
}

void InputMarks::MarkField(QLineEdit* edit, const std::string& mark) {
    Watched* watched = Find(edit);
    if (!watched) return;
    watched->evaluationMark = mark;
    Show(*watched);
}

void InputMarks::ClearEvaluationMarks() {
    for (Watched& watched : watched_)
        if (!watched.evaluationMark.empty()) {
            watched.evaluationMark.clear();
            Show(watched);
        }
}

void InputMarks::SetWarning(QLineEdit* edit, const std::string& warning) {
    Watched* watched = Find(edit);
    if (!watched || watched->warningMark == warning) return;
    watched->warningMark = warning;
    Show(*watched);
}

QString InputMarks::MarkOf(const QLineEdit* edit) const {
    const Watched* watched = Find(edit);
    if (!watched) return {};
    for (const std::string* mark :
         {&watched->textMark, &watched->evaluationMark, &watched->warningMark})
        if (!mark->empty()) return QString::fromStdString(*mark);
    return {};
}

InputMarks::Watched* InputMarks::Find(const QLineEdit* edit) {
    for (Watched& watched : watched_)
        if (watched.edit == edit) return &watched;
    return nullptr;
}

const InputMarks::Watched* InputMarks::Find(const QLineEdit* edit) const {
    for (const Watched& watched : watched_)
        if (watched.edit == edit) return &watched;
    return nullptr;
}

void InputMarks::SetSettings(const DrawSettings& settings) {
    const bool sameConstants = settings.k.value == settings_.k.value &&
                               settings.n.value == settings_.n.value &&
                               settings.t.value == settings_.t.value;
    settings_ = settings;
    if (sameConstants) return;
    for (Watched& watched : watched_)
        if (watched.kind == Kind::Number) {
            CheckText(watched);
            Show(watched);
        }
}

void InputMarks::TextChanged(Watched& watched) {
    CheckText(watched);
    // The evaluation was of the text that stood there before.
    watched.evaluationMark.clear();
    Show(watched);
}

void InputMarks::CheckText(Watched& watched) {
    const std::string text = Bytes(watched.edit->text());
    if (watched.kind == Kind::Formula) {
        watched.textMark = FormulaMark(text);
        return;
    }
    watched.textMark = NumberMark(text, settings_);
    watched.valueNote = NumberValueNote(text, settings_);
}

void InputMarks::Show(const Watched& watched) {
    QLineEdit& edit = *watched.edit;
    const QString mark = MarkOf(&edit);

    QStringList lines{watched.what};
    if (!TextFits(edit)) lines << WrappedToScreen(edit);
    if (!watched.valueNote.empty()) lines << QString::fromStdString(watched.valueNote);
    if (!mark.isEmpty()) lines << mark;
    // Plain text: a tooltip is read as markup only when it looks so before
    // its first line break, and the first line is ours.
    edit.setToolTip(lines.join(u'\n'));
    // A screen reader reads the text itself, and tells what it holds and
    // the mark.
    edit.setAccessibleDescription(mark.isEmpty() ? watched.what : watched.what + u'\n' + mark);

    if (mark.isEmpty()) {
        // Back to the panel's palette.
        edit.setPalette(QPalette());
    } else {
        QPalette palette = edit.palette();
        palette.setColor(QPalette::Base, kMarkColor);
        edit.setPalette(palette);
    }
}
