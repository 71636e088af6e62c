// What the control panel tells about its edits (tooltips, marks on texts it
// cannot use, the mark of a formula that stopped a pass), and the keyboard:
// Return starts a drawing, texts are shown from their start.
#include "ui/InputMarks.h"
#include "UiTestSupport.h"
#include "core/NumberText.h"
#include "ui/ControlPanel.h"
#include "ui/Viewer.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

QLineEdit* Edit(TControl_Panel& panel, const char* name) {
    return panel.findChild<QLineEdit*>(QString::fromLatin1(name));
}

bool Tinted(const QLineEdit* edit) {
    return edit->palette().color(QPalette::Base) == kMarkColor;
}

std::string Tip(const QLineEdit* edit) {
    return edit->toolTip().toStdString();
}

// The tooltip without the line that shows a text too long for its edit.
std::string TipWithoutText(const QLineEdit* edit) {
    QStringList lines = edit->toolTip().split(u'\n');
    if (lines.size() > 1 && lines[1] == edit->text()) lines.removeAt(1);
    return lines.join(u'\n').toStdString();
}

const std::string kAlfa = "Horizontal angle of view, in degrees";
const std::string kRovZ = "Formula z(r,s): the z coordinate of the surface point";

TEST(InputMarks, EveryEditSaysWhatItHolds) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    QStringList seen;
    for (QLineEdit* edit : panel.findChildren<QLineEdit*>()) {
        SCOPED_TRACE(edit->objectName().toStdString());
        const QString first = edit->toolTip().section(u'\n', 0, 0);
        EXPECT_GE(first.size(), 20);
        EXPECT_FALSE(seen.contains(first));
        seen << first;
        EXPECT_FALSE(Tinted(edit));
    }
    EXPECT_EQ(seen.size(), 14);
    EXPECT_EQ(Tip(panel.EditAlfa), kAlfa);
    EXPECT_EQ(Tip(panel.EditRovZ), kRovZ);
    // Too long for its edit: the tooltip shows it whole.
    const QString formula = QStringLiteral("sin(r)*(4+2*cos(s))+r*r*r/10");
    panel.EditRovZ->setText(formula);
    EXPECT_EQ(Tip(panel.EditRovZ), kRovZ + "\n" + formula.toStdString());
    panel.EditRovZ->setText(QStringLiteral("r"));
    EXPECT_EQ(Tip(panel.EditRovZ), kRovZ);
    panel.EditAlfa->setText(QStringLiteral("-1234567.125e-3"));
    EXPECT_EQ(Tip(panel.EditAlfa), kAlfa + "\n-1234567.125e-3");
}

TEST(InputMarks, NumericTextsThatAreNoNumbersAreMarkedUntilTheyAre) {
    struct Case {
        const char* text;
        const char* mark; // "" for none
    };
    const Case cases[] = {
        {"30", ""},
        {" 2", ""},
        {"2.5e-1", ""},
        {"-.5", ""},
        {".", ""},
        {"E5", ""},
        {"1e-400", ""}, // reads as 0, like any number below the smallest double
        {"abc", "No valid number, read as 0"},
        {"1.5x", "No valid number, read as 0"},
        {"1,5", "No valid number, read as 0"},
        {"1e", "No valid number, read as 0"},
        {"", "No valid number, read as 0"},
        {"-", "No valid number, read as 0"},
        {"2 ", "No valid number, read as 0"},
        {"1e400", "Too large for a double \u2014 Floating point overflow"},
        {"-9e99999999999999999999", "Too large for a double \u2014 Floating point overflow"},
    };
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    Activate(panel);
    MessageBoxWatcher boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        panel.EditAlfa->setText(QString::fromUtf8(c.text));
        const std::string mark = c.mark;
        EXPECT_EQ(TipWithoutText(panel.EditAlfa), mark.empty() ? kAlfa : kAlfa + "\n" + mark);
        EXPECT_EQ(Tinted(panel.EditAlfa), !mark.empty());
        // The mark goes as soon as the text is a number again.
        panel.EditAlfa->setText(QStringLiteral("30"));
        EXPECT_EQ(Tip(panel.EditAlfa), kAlfa);
        EXPECT_FALSE(Tinted(panel.EditAlfa));
    }
    // Typing, as well as a text set by the program, is checked.
    panel.EditR2->setFocus();
    QTest::keyClicks(panel.EditR2, QStringLiteral("x"));
    EXPECT_EQ(panel.EditR2->text(), QStringLiteral("x6.28"));
    EXPECT_TRUE(Tinted(panel.EditR2));
    QTest::keyClick(panel.EditR2, Qt::Key_Backspace);
    EXPECT_EQ(panel.EditR2->text().toStdString(), "6.28");
    EXPECT_FALSE(Tinted(panel.EditR2));
    // Marks only inform.
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST(InputMarks, AFormulaOfConstantsShowsItsValueAndReadsTheConstants) {
    const std::string kR2 = "Upper limit of the parameter r";
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    Activate(panel);
    struct Case {
        const char* text;
        const char* line; // the tooltip's line below the description
        bool tinted;
    };
    const Case cases[] = {
        {"2*pi", "Formula of constants, read as 6.283185307179586", false},
        {"-pi/2", "Formula of constants, read as -1.5707963267948966", false},
        {"360/7", "Formula of constants, read as 51.42857142857143", false},
        {"1/0",
         "No valid number, read as 0 \u2014 as a formula it stops: Dělení nulou (division by a "
         "value below 1e-15)",
         true},
        {"2*r", "No valid number, read as 0", true},
        {"6.28", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        panel.EditR2->setText(QString::fromUtf8(c.text));
        const std::string line = c.line;
        EXPECT_EQ(TipWithoutText(panel.EditR2), line.empty() ? kR2 : kR2 + "\n" + line);
        EXPECT_EQ(Tinted(panel.EditR2), c.tinted);
    }
    // A formula of the constants follows their values.
    panel.EditR2->setText(QStringLiteral("k*pi"));
    EXPECT_EQ(TipWithoutText(panel.EditR2), kR2 + "\nFormula of constants, read as 0");
    DrawSettings settings = viewer.Model.Inputs().settings;
    settings.k.value = 2;
    viewer.Model.SetSettings(settings, InputModel::Step::Ends);
    EXPECT_EQ(TipWithoutText(panel.EditR2),
              kR2 + "\nFormula of constants, read as 6.283185307179586");
    // And the window draws with its value: a full turn, no error box.
    MessageBoxWatcher boxes;
    panel.Start_Button->click();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(viewer.Runner->LastPass().end, PassEnd::Finished);
}

TEST(InputMarks, FormulasThatDoNotCompileAreMarkedWithTheCompilersMessage) {
    struct Case {
        const char* text;
        const char* mark; // "" for none
    };
    const Case cases[] = {
        {"2*sin(s)", ""},
        // Compile, but never give a value: marked while typed, with the
        // message their evaluation always ends in.
        {"2r", "Chybný výraz — never gives a value: 2 values without an operator "
               "between them"},
        {"2x", "Chybný výraz — never gives a value: 2 values without an operator "
               "between them"},
        {"sin(r)2*s", "Chybný výraz — never gives a value: 2 values without an "
                      "operator between them"},
        {"sin(r))", "Chybny vyraz \u2014 character 7: ')' without '('"},
        {"(x", "Chybny vyraz \u2014 character 1: '(' without ')'"},
        {"sin x", "Chybny vyraz \u2014 character 4: blank not allowed\n"
                  "' ': write the formula without blanks"},
        {"2*-3", "Chybny vyraz \u2014 character 3: '-' right after '*'\n"
                 "'*-': put the negative value in parentheses, as in 2*(-3) or r^(-2)"},
        // A word the language does not know, with what to write instead.
        {"log(r)", "Chybny vyraz \u2014 character 3: letter 'g' not allowed\n"
                   "'log': write ln(...) for the natural logarithm, ln(...)/ln(10) to base 10"},
        {"r*atan(s)", "Chybny vyraz \u2014 character 3: unknown name 'atan'\n"
                      "'atan': write arctan(...)"},
        {"1.2.3", "Chybne cislo \u2014 character 1: number with more than one point"},
        {"", "Chybny vyraz \u2014 empty formula"},
        {"+", "Chybny vyraz \u2014 character 1: a sign alone"},
    };
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        panel.EditRovZ->setText(QString::fromUtf8(c.text));
        const std::string mark = c.mark;
        EXPECT_EQ(TipWithoutText(panel.EditRovZ), mark.empty() ? kRovZ : kRovZ + "\n" + mark);
        EXPECT_EQ(Tinted(panel.EditRovZ), !mark.empty());
    }
    panel.EditRovZ->setText(QStringLiteral("2*sin(s)"));
    EXPECT_FALSE(Tinted(panel.EditRovZ));

    // A number beyond a double does not compile either: it is a fault.
    panel.EditRovZ->setText(QString(400, u'9'));
    EXPECT_TRUE(Tinted(panel.EditRovZ));
    EXPECT_EQ(panel.EditRovZ->toolTip().section(u'\n', -1).toStdString(),
              "Floating point overflow \u2014 character 1: number beyond the range of a double");

    // A typed text that looks like markup is shown as typed: a tooltip is
    // read as markup only when it looks so before its first line break.
    const QString markup = QStringLiteral("<b>sin(r)*(4+2*cos(s))+r*r*r/10</b>");
    panel.EditRovZ->setText(markup);
    EXPECT_EQ(Tip(panel.EditRovZ), kRovZ + "\n" + markup.toStdString() +
                                       "\nChybny vyraz \u2014 character 1: '<' not allowed");
    EXPECT_FALSE(Qt::mightBeRichText(panel.EditRovZ->toolTip()));
}

TEST(InputMarks, AFormulaThatStopsAPassIsMarkedUntilItChangesOrTheNextPass) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    Activate(panel);
    MessageBoxWatcher watcher;
    // z fails at the first grid point of the first layer: r = 0, s = 3.14.
    panel.EditRovZ->setText(QStringLiteral("sqrt(r-3)"));
    EXPECT_FALSE(Tinted(panel.EditRovZ));

    panel.Start_Button->click();
    ASSERT_EQ(watcher.boxes.size(), 1u);
    // The box says the message and nothing else.
    EXPECT_EQ(watcher.boxes[0].text, QStringLiteral("Záporný argument odmocniny"));
    EXPECT_FALSE(Tinted(panel.EditRovX));
    EXPECT_FALSE(Tinted(panel.EditRovY));
    EXPECT_TRUE(Tinted(panel.EditRovZ));
    EXPECT_EQ(Tip(panel.EditRovZ), kRovZ + "\nZáporný argument odmocniny \u2014 square root of a "
                                           "negative value, at r = 0, s = 3.14");

    // The next pass clears it as it starts, before its first layer is on
    // screen; with r from 3 the formula can be evaluated.
    panel.EditR1->setText(QStringLiteral("3"));
    bool tintedDuringPass = true;
    QTimer::singleShot(0, &panel, [&] { tintedDuringPass = Tinted(panel.EditRovZ); });
    panel.Start_Button->click();
    EXPECT_EQ(watcher.boxes.size(), 1u);
    EXPECT_FALSE(tintedDuringPass);
    EXPECT_FALSE(Tinted(panel.EditRovZ));
    EXPECT_EQ(Tip(panel.EditRovZ), kRovZ);

    // Marked again, then changed by the user: the mark goes.
    panel.EditR1->setText(QStringLiteral("0"));
    panel.EditRovX->setText(QStringLiteral("1/(r-r)"));
    panel.Start_Button->click();
    ASSERT_EQ(watcher.boxes.size(), 2u);
    EXPECT_EQ(watcher.boxes[1].text, QStringLiteral("Dělení nulou"));
    EXPECT_TRUE(Tinted(panel.EditRovX));
    EXPECT_FALSE(Tinted(panel.EditRovZ));
    // The error box took the focus: typed keys go to the edit once the
    // panel is active again.
    Activate(panel);
    panel.EditRovX->setFocus();
    QTest::keyClick(panel.EditRovX, Qt::Key_End);
    QTest::keyClicks(panel.EditRovX, QStringLiteral("+1"));
    EXPECT_EQ(panel.EditRovX->text(), QStringLiteral("1/(r-r)+1"));
    EXPECT_FALSE(Tinted(panel.EditRovX));
    EXPECT_EQ(Tip(panel.EditRovX), "Formula x(r,s): the x coordinate of the surface point");
}

TEST(InputMarks, TheFormulaMarkedIsTheOneAtFault) {
    struct Case {
        const char* x;
        const char* y;
        const char* z;
        const char* marked; // the edit
        const char* mark;
    };
    const Case cases[] = {
        // In the first layer, at r = 0, s = 3.14.
        {"ln(r)", "1", "r", "EditRovX",
         "Nepřípustný argument logaritmu \u2014 logarithm of a value ≤ 0, at r = 0, s = 3.14"},
        {"r", "s", "1/(s-3.14)", "EditRovZ",
         "Dělení nulou \u2014 division by a value below 1e-15, at r = 0, s = 3.14"},
        // In a later layer, where r reaches 1: 13 steps of 0.0785, added one by
        // one, and written exactly as the pass had it.
        {"r", "ln(1-r)", "s", "EditRovY",
         "Nepřípustný argument logaritmu \u2014 logarithm of a value ≤ 0, at r = "
         "1.0205000000000002, s = 3.14"},
        // Every evaluation fails, so no layer runs: the depth sweep's first error.
        {"1", "sqrt(0-1)", "2", "EditRovY",
         "Záporný argument odmocniny \u2014 square root of a negative value, at r = 0, s = 3.14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marked);
        Viewer viewer;
        TControl_Panel& panel = *viewer.Control_Panel;
        MessageBoxWatcher watcher;
        panel.EditRovX->setText(QString::fromUtf8(c.x));
        panel.EditRovY->setText(QString::fromUtf8(c.y));
        panel.EditRovZ->setText(QString::fromUtf8(c.z));
        panel.Start_Button->click();
        ASSERT_EQ(watcher.boxes.size(), 1u);
        const std::string mark = c.mark;
        EXPECT_EQ(watcher.boxes[0].text.toStdString(), mark.substr(0, mark.find(" \u2014")));
        for (QLineEdit* edit : {panel.EditRovX, panel.EditRovY, panel.EditRovZ}) {
            const bool marked = edit->objectName() == QLatin1String(c.marked);
            EXPECT_EQ(Tinted(edit), marked);
            if (marked) {
                EXPECT_EQ(edit->toolTip().section(u'\n', -1).toStdString(), mark);
            }
        }
    }
}

// Return in an edit does what a click of Start does.
TEST(ControlPanelKeys, ReturnInAnEditStartsADrawing) {
    struct Case {
        const char* edit;
        const char* typed; // replaces the text, or nullptr
        Qt::Key key;
        const char* y2; // EditY2 afterwards
    };
    const Case cases[] = {
        {"EditAlfa", nullptr, Qt::Key_Return, "7.5"},
        {"EditRovZ", "3*sin(s)", Qt::Key_Return, "7.5"},
        {"EditD", "20", Qt::Key_Enter, "7.5"},
        // The bound is completed first, as when the click takes the focus.
        {"EditX2", "10", Qt::Key_Return, "10.50"},
        {"EditX1", nullptr, Qt::Key_Return, "7.50"},
        {"EditY1", "-7.5", Qt::Key_Enter, "6.50"},
        // Only the bound edits complete the bound.
        {"EditR2", "6", Qt::Key_Return, "7.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        Viewer viewer;
        TControl_Panel& panel = *viewer.Control_Panel;
        Activate(panel);
        MessageBoxWatcher watcher;
        QLineEdit* edit = Edit(panel, c.edit);
        edit->setFocus(Qt::TabFocusReason);
        if (c.typed) {
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        }
        QTest::keyClick(edit, c.key);

        EXPECT_EQ(panel.EditY2->text().toStdString(), c.y2);
        EXPECT_EQ(viewer.Draw3D->State().WinY2, ReadNumber(c.y2));
        EXPECT_GT(viewer.Draw3D->State().ParR.Step, 0.0); // the pass ran
        EXPECT_GT(viewer.Draw3D->State().ParR.Value, viewer.Draw3D->State().ParR.Hi);
        EXPECT_TRUE(watcher.boxes.empty());
        EXPECT_EQ(QApplication::focusWidget(), edit); // the focus stays
    }
}

TEST(ControlPanelKeys, AFaultCompletingTheBoundOnReturnStartsNoDrawing) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    Activate(panel);
    MessageBoxWatcher watcher;
    panel.EditX1->setText(QStringLiteral("1e400"));
    panel.EditX1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(panel.EditX1, Qt::Key_Return);
    ASSERT_EQ(watcher.boxes.size(), 1u);
    EXPECT_EQ(watcher.boxes[0].text, QStringLiteral("Floating point overflow"));
    EXPECT_EQ(viewer.Draw3D->State().ParR.Step, 0.0); // no pass
}

TEST(ControlPanelKeys, ReturnOnAFocusedButtonPressesIt) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    Activate(panel);
    MessageBoxWatcher watcher;
    panel.Start_Button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(panel.Start_Button, Qt::Key_Return);
    EXPECT_GT(viewer.Draw3D->State().ParR.Value, 6.28);
    EXPECT_TRUE(watcher.boxes.empty());

    // Exit would end the test program: count its clicks instead.
    QObject::disconnect(panel.Exit_Button, &QPushButton::clicked, &panel, nullptr);
    int exits = 0;
    QObject::connect(panel.Exit_Button, &QPushButton::clicked, [&] { ++exits; });
    panel.Exit_Button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(panel.Exit_Button, Qt::Key_Return);
    QTest::keyClick(panel.Exit_Button, Qt::Key_Enter);
    EXPECT_EQ(exits, 2);
}

TEST(ControlPanelKeys, TextsAreShownFromTheirStart) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    Activate(panel);
    for (QLineEdit* edit : panel.findChildren<QLineEdit*>()) {
        SCOPED_TRACE(edit->objectName().toStdString());
        EXPECT_EQ(edit->cursorPosition(), 0);
    }

    // Set by the program.
    panel.EditX2->setText(QStringLiteral("150000"));
    EXPECT_EQ(panel.EditX2->cursorPosition(), 0);
    panel.SetY2();
    EXPECT_EQ(panel.EditY2->text(), QStringLiteral("150000.50"));
    EXPECT_EQ(panel.EditY2->cursorPosition(), 0);

    // Left by the user, whatever the edit.
    for (QLineEdit* edit : {panel.EditRovX, panel.EditX1, panel.EditS2}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClicks(edit, QStringLiteral("0"));
        EXPECT_EQ(edit->cursorPosition(), edit->text().size());
        panel.EditD->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(edit->cursorPosition(), 0);
    }
}

} // namespace

TEST(InputMarks, ALongFormulasTooltipIsWrappedToFitTheScreen) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    // Few items, but many characters: no mark.
    const std::string formula = "r+0." + std::string(1500, '0') + "1";
    panel.EditRovX->setText(QString::fromStdString(formula));
    const QStringList lines = panel.EditRovX->toolTip().split(u'\n');
    ASSERT_GT(lines.size(), 2);
    const int screen = panel.EditRovX->screen()->availableGeometry().width();
    const QFontMetrics metrics(QToolTip::font());
    for (const QString& line : lines)
        EXPECT_LT(metrics.horizontalAdvance(line), screen);
    // The lines hold the whole formula, in order.
    EXPECT_EQ(lines.mid(1, lines.size() - 1).join(QString()).toStdString(), formula);
}
