#include "ui/ControlPanel.h"

#include "core/Messages.h"
#include "ui/InputMarks.h"
#include "ui/InputModel.h"
#include "ui/PassErrorDetails.h"
#include "ui/PassRunner.h"
#include "ui/WarningMarks.h"
#include "view/PassInputs.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The edit of the control panel that holds each input text, in the order
// the drawing pass reads them.
struct PanelEdit {
    QLineEdit* TControl_Panel::*edit;
    std::string PassInputs::*text;
};
const PanelEdit kPanelEdits[kPassInputCount] = {
    {&TControl_Panel::EditX1, &PassInputs::X1},     {&TControl_Panel::EditX2, &PassInputs::X2},
    {&TControl_Panel::EditY1, &PassInputs::Y1},     {&TControl_Panel::EditY2, &PassInputs::Y2},
    {&TControl_Panel::EditR1, &PassInputs::R1},     {&TControl_Panel::EditR2, &PassInputs::R2},
    {&TControl_Panel::EditS1, &PassInputs::S1},     {&TControl_Panel::EditS2, &PassInputs::S2},
    {&TControl_Panel::EditRovX, &PassInputs::RovX}, {&TControl_Panel::EditRovY, &PassInputs::RovY},
    {&TControl_Panel::EditRovZ, &PassInputs::RovZ}, {&TControl_Panel::EditAlfa, &PassInputs::Alfa},
    {&TControl_Panel::EditBeta, &PassInputs::Beta}, {&TControl_Panel::EditD, &PassInputs::D},
};

// Texts go to the engine as bytes. The formula and number rules accept
// ASCII only, so any other character is rejected there rather than being
// turned into something that passes.
std::string Text(const QLineEdit* edit) {
    return edit->text().toUtf8().toStdString();
}

// The row of kPassInputs for one of the fourteen texts.
const PassInput& InputOf(std::string PassInputs::*text) {
    for (const PassInput& input : kPassInputs)
        if (input.text == text) return input;
    std::abort(); // every text has its row
}

// What an edit holds, as its tooltip says it: the input's description with
// a capital first letter, and for the top bound, which is never typed, where
// it comes from.
QString EditToolTip(const PassInput& input) {
    QString what = QString::fromLatin1(input.description);
    if (!what.isEmpty()) what[0] = what[0].toUpper();
    if (input.text == &PassInputs::Y2) what += QStringLiteral(", completed from the other three");
    return what;
}

} // namespace

TControl_Panel::TControl_Panel(InputModel& model, PassRunner& runner, QWidget& view)
    : model_(model), runner_(runner), view_(view) {
    setObjectName(QStringLiteral("Control_Panel"));
    setWindowTitle(QStringLiteral("Lin. Perspective - Control Panel"));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(kFontPixels);
    setFont(font);
    // The view window is the main window and ends the program when it is
    // closed; closing this one only hides it.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    setAttribute(Qt::WA_QuitOnClose, false);

    // The outer size 329 x 223 of a framed window, less its frame.
    move(35, 100);
    resize(kInitialWidth, 196);

    const PassInputs& initial = model_.Inputs();
    Start_Button = AddButton("Start_Button", 124, 7, 39, 20, "Start");
    StaticText10 = AddStaticText("StaticText10", 13, 7, 76, 20, "Perspectine");
    EditAlfa = AddEdit("EditAlfa", 124, 33, 39, 21, initial.Alfa);
    EditBeta = AddEdit("EditBeta", 124, 59, 39, 21, initial.Beta);
    StaticText14 = AddStaticText("StaticText14", 215, 33, 39, 20, "Scale");
    StaticText15 = AddStaticText("StaticText15", 169, 59, 20, 20, "x =");
    StaticText16 = AddStaticText("StaticText16", 169, 85, 21, 20, "y =");
    EditX1 = AddEdit("EditX1", 189, 59, 39, 21, initial.X1);
    EditX2 = AddEdit("EditX2", 234, 59, 40, 21, initial.X2);
    EditY1 = AddEdit("EditY1", 189, 85, 39, 21, initial.Y1);
    EditY2 = AddEdit("EditY2", 234, 85, 40, 21, initial.Y2);
    Exit_Button = AddButton("Exit_Button", 169, 7, 40, 20, "Exit");
    StaticText1 = AddStaticText("StaticText1", 169, 111, 111, 20, "Parameters Limits");
    EditR1 = AddEdit("EditR1", 189, 137, 39, 21, initial.R1);
    EditR2 = AddEdit("EditR2", 234, 137, 40, 21, initial.R2);
    EditS1 = AddEdit("EditS1", 189, 163, 39, 21, initial.S1);
    EditS2 = AddEdit("EditS2", 234, 163, 40, 21, initial.S2);
    StaticText2 = AddStaticText("StaticText2", 169, 137, 15, 20, "r=");
    StaticText3 = AddStaticText("StaticText3", 169, 163, 18, 20, "s=");
    StaticText4 = AddStaticText("StaticText4", 13, 111, 39, 20, "x(r,s)=");
    EditRovX = AddEdit("EditRovX", 59, 111, 104, 21, initial.RovX);
    EditRovY = AddEdit("EditRovY", 59, 137, 104, 21, initial.RovY);
    EditRovZ = AddEdit("EditRovZ", 59, 163, 104, 21, initial.RovZ);
    StaticText5 = AddStaticText("StaticText5", 13, 137, 40, 20, "y(r,s)=");
    StaticText6 = AddStaticText("StaticText6", 13, 163, 39, 20, "z(r,s)=");
    StaticText7 = AddStaticText("StaticText7", 13, 33, 93, 20, "Horizont. angle");
    StaticText8 = AddStaticText("StaticText8", 13, 59, 86, 20, "Vertical angle");
    StaticText9 = AddStaticText("StaticText9", 13, 85, 69, 20, "Center Dist");
    EditD = AddEdit("EditD", 124, 85, 39, 21, initial.D);

    // The top bound is computed, never typed.
    EditY2->setEnabled(false);

    BindEdits();
    WatchEdits();
    NameControls();
    // Return on a focused button presses it, as a click does.
    Start_Button->setAutoDefault(true);
    Exit_Button->setAutoDefault(true);

    // Tab order is the order of creation; static texts take no focus.
    QWidget* previous = nullptr;
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->focusPolicy() == Qt::NoFocus) continue;
        if (previous) setTabOrder(previous, w);
        previous = w;
    }

    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        formPlaces_.emplace_back(w, w->geometry());

    connect(Start_Button, &QPushButton::clicked, this, &TControl_Panel::Plocha);
    connect(Exit_Button, &QPushButton::clicked, this, &TControl_Panel::Exit);
    connect(&runner_, &PassRunner::PassStarted, marks_, &InputMarks::ClearEvaluationMarks);
    connect(&runner_, &PassRunner::PassEnded, this, &TControl_Panel::MarkStoppedFormula);
    // A pass's marks belong to the surface at fault, and show while it is
    // selected.
    connect(&model_, &InputModel::SelectionChanged, marks_, &InputMarks::ClearEvaluationMarks);
    connect(&model_, &InputModel::SelectionChanged, this, &TControl_Panel::MarkStoppedFormula);
}

TControl_Panel::~TControl_Panel() {
    // The edits outlive this part of the panel; a focus change while they
    // are taken down must not run SetY2 on a view window that is gone.
    for (QLineEdit* edit : findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
        edit->removeEventFilter(this);
}

void TControl_Panel::BindEdits() {
    for (const PanelEdit& e : kPanelEdits) {
        QLineEdit* const edit = this->*e.edit;
        connect(edit, &QLineEdit::textChanged, this, [this, text = e.text, edit] {
            model_.SetText(text, Text(edit), InputModel::Step::Continues);
        });
    }
    connect(&model_, &InputModel::TextChanged, this, [this](int input) {
        for (const PanelEdit& e : kPanelEdits)
            if (e.text == kPassInputs[input].text) {
                QLineEdit* const edit = this->*e.edit;
                const QString text = QString::fromStdString(model_.Text(e.text));
                if (edit->text() != text) edit->setText(text);
            }
    });
}

void TControl_Panel::WatchEdits() {
    marks_ = new InputMarks(this);
    // Formulas of constants in the numeric edits read the constants' values.
    marks_->SetSettings(model_.Inputs().settings);
    connect(&model_, &InputModel::SettingsChanged, marks_,
            [this] { marks_->SetSettings(model_.Inputs().settings); });
    for (const PanelEdit& e : kPanelEdits) {
        QLineEdit* const edit = this->*e.edit;
        const PassInput& input = InputOf(e.text);
        marks_->Watch(edit,
                      IsNumericInput(input) ? InputMarks::Kind::Number : InputMarks::Kind::Formula,
                      EditToolTip(input));
        edit->installEventFilter(this);
        // A text the program sets is shown from its start, as one the user
        // has left (see eventFilter).
        connect(edit, &QLineEdit::textChanged, edit, [edit] {
            if (!edit->hasFocus()) edit->home(false);
        });
        connect(edit, &QLineEdit::returnPressed, this, [this, edit] { ReturnPressed(edit); });
    }
    WatchInputWarnings(*marks_, model_, view_, [this](const PassInput& input) -> QLineEdit* {
        for (const PanelEdit& e : kPanelEdits)
            if (e.text == input.text) return this->*e.edit;
        return nullptr;
    });
}

void TControl_Panel::NameControls() {
    // The edits' descriptions are their tooltips' first lines, with the
    // marks (see InputMarks).
    const std::pair<QLineEdit*, const char*> names[] = {
        {EditRovX, "Formula x(r,s)"},     {EditRovY, "Formula y(r,s)"},
        {EditRovZ, "Formula z(r,s)"},     {EditR1, "r lower limit"},
        {EditR2, "r upper limit"},        {EditS1, "s lower limit"},
        {EditS2, "s upper limit"},        {EditAlfa, "Viewing angle alpha"},
        {EditBeta, "Viewing angle beta"}, {EditD, "Eye distance"},
        {EditX1, "Window left"},          {EditX2, "Window right"},
        {EditY1, "Window bottom"},        {EditY2, "Window top"},
    };
    for (const auto& [edit, name] : names)
        edit->setAccessibleName(QString::fromLatin1(name));
    Start_Button->setAccessibleName(QStringLiteral("Start"));
    Start_Button->setAccessibleDescription(QStringLiteral("Draws the surface from the inputs"));
    Exit_Button->setAccessibleName(QStringLiteral("Exit"));
    Exit_Button->setAccessibleDescription(QStringLiteral("Ends the program"));
    // Each caption in front of an edit is its label; the captions of two
    // edits label the first.
    const std::pair<QLabel*, QLineEdit*> captions[] = {
        {StaticText4, EditRovX}, {StaticText5, EditRovY}, {StaticText6, EditRovZ},
        {StaticText2, EditR1},   {StaticText3, EditS1},   {StaticText7, EditAlfa},
        {StaticText8, EditBeta}, {StaticText9, EditD},    {StaticText15, EditX1},
        {StaticText16, EditY1},
    };
    for (const auto& [caption, edit] : captions)
        caption->setBuddy(edit);
}

QPushButton* TControl_Panel::AddButton(const char* name, int left, int top, int width, int height,
                                       const char* caption) {
    auto* button = new QPushButton(QString::fromLatin1(caption), this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, top, width, height);
    return button;
}

QLabel* TControl_Panel::AddStaticText(const char* name, int left, int top, int width, int height,
                                      const char* caption) {
    auto* text = new QLabel(QString::fromLatin1(caption), this);
    text->setObjectName(QString::fromLatin1(name));
    text->setGeometry(left, top, width, height);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The form's size for the static texts, in a narrow face so that every
    // caption fits its box.
    QFont font(QString::fromLatin1(kStaticTextFamily));
    font.setPixelSize(kStaticTextPixels);
    text->setFont(font);
    return text;
}

QLineEdit* TControl_Panel::AddEdit(const char* name, int left, int top, int width, int height,
                                   const std::string& text) {
    auto* edit = new QLineEdit(QString::fromStdString(text), this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(left, top, width, height);
    edit->home(false);
    return edit;
}

bool TControl_Panel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        auto* edit = static_cast<QLineEdit*>(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A popup menu of the edit takes the focus only for a while, and
        // works on the cursor and selection as they are.
        if (reason != Qt::PopupFocusReason) edit->home(false);
        // The bound is completed only when the focus moves on inside the
        // panel, not when another window takes it for a while.
        const bool bound = edit == EditX1 || edit == EditX2 || edit == EditY1;
        if (bound && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            SetY2();
        // An edit left with a changed text (and the top bound it completes)
        // is one step to undo, also when another window takes the focus.
        if (reason != Qt::PopupFocusReason) model_.EndStep();
    }
    return QWidget::eventFilter(watched, event);
}

void TControl_Panel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int extra = std::max(0, width() - kInitialWidth);
    for (const auto& [w, place] : formPlaces_) {
        QRect now = place;
        if (w == EditRovX || w == EditRovY || w == EditRovZ)
            now.setWidth(place.width() + extra);
        else if (place.left() >= kFormulaRight)
            now.translate(extra, 0);
        if (w->geometry() != now) w->setGeometry(now);
    }
}

void TControl_Panel::SetY2() {
    CompleteY2();
}

bool TControl_Panel::CompleteY2() {
    return runner_.CompleteTopBound();
}

void TControl_Panel::ReturnPressed(QLineEdit* edit) {
    // A click of Start takes the focus from the edit first, and leaving a
    // bound edit completes the top bound; Return leaves the focus where it
    // is, so it completes the bound itself. A fault there has had its box:
    // no pass after it, as no click follows a box.
    if (edit == EditX1 || edit == EditX2 || edit == EditY1) {
        if (!CompleteY2()) return;
    }
    Plocha();
}

void TControl_Panel::Exit() {
    if (!MayExit()) return;
    view_.hide();
    // At once, also in the middle of a drawing pass: no further messages,
    // no unwinding into the pass.
    std::fflush(nullptr);
    std::_Exit(0);
}

void TControl_Panel::Plocha() {
    model_.EndStep();
    runner_.Start();
}

void TControl_Panel::MarkStoppedFormula() {
    const PassResult& result = runner_.LastPass().result;
    QLineEdit* const formulas[] = {EditRovX, EditRovY, EditRovZ};
    if (runner_.LastPass().end != PassEnd::Error) return;
    // The fault is in the formulas or limits of one surface, which the
    // edits show only while it is selected, and as they were drawn.
    const std::optional<PassInputs>& drawn = runner_.DrawnInputs();
    if (!drawn || model_.Selected() != result.surface ||
        result.surface >= model_.Inputs().SurfaceCount())
        return;
    const SceneSurface now = model_.Inputs().Surface(result.surface);
    const SceneSurface then = drawn->Surface(result.surface);
    for (std::string SceneSurface::*text :
         {&SceneSurface::RovX, &SceneSurface::RovY, &SceneSurface::RovZ, &SceneSurface::R1,
          &SceneSurface::R2, &SceneSurface::S1, &SceneSurface::S2})
        if (now.*text != then.*text) return;
    if (result.formula >= 'x' && result.formula <= 'z') {
        marks_->MarkEvaluation(formulas[result.formula - 'x'], result.message, result.r, result.s);
        return;
    }
    // A limit or step of r or s: both limits are marked, with the message
    // and what it means.
    std::string mark = result.message;
    if (const std::string_view gloss = MessageGloss(result.message); !gloss.empty())
        (mark += " \u2014 ") += gloss;
    for (std::string PassInputs::*text : PassErrorFields(result, *drawn)) {
        if (text == &PassInputs::RovX || text == &PassInputs::RovY || text == &PassInputs::RovZ)
            continue; // marked as it is typed
        for (const PanelEdit& e : kPanelEdits)
            if (e.text == text) marks_->MarkField(this->*e.edit, mark);
    }
}
