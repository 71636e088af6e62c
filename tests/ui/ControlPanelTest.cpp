// The control panel: its form, the completion of the top bound, and the rules
// by which the program ends.
#include "ui/ControlPanel.h"
#include "UiTestSupport.h"
#include "ui/Viewer.h"
#include "view/PassInputs.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row per child widget of the panel. The rows hold borrowed character pointers, and those of
// the edits point into the strings of kInitial, so kInitial has to be defined above kForm and must
// stay unchanged while the table is in use.
struct Component {
    const char* name;
    // Compared with the exact meta-object class name, so a subclass with its own Q_OBJECT would
    // not match.
    const char* kind; // Qt class
    // In pixels, relative to the panel's top left corner, at the panel's initial size of 321 x
    // 196.
    int left, top, width, height;
    const char* text;
};

// The edits start with the initial texts of the pass inputs.
const PassInputs kInitial;

// The form, in tab order.
const Component kForm[] = {
    {"Start_Button", "QPushButton", 124, 7, 39, 20, "Start"},
    {"StaticText10", "QLabel", 13, 7, 76, 20, "Perspectine"},
    {"EditAlfa", "QLineEdit", 124, 33, 39, 21, kInitial.Alfa.c_str()},
    {"EditBeta", "QLineEdit", 124, 59, 39, 21, kInitial.Beta.c_str()},
    {"StaticText14", "QLabel", 215, 33, 39, 20, "Scale"},
    {"StaticText15", "QLabel", 169, 59, 20, 20, "x ="},
    {"StaticText16", "QLabel", 169, 85, 21, 20, "y ="},
    {"EditX1", "QLineEdit", 189, 59, 39, 21, kInitial.X1.c_str()},
    {"EditX2", "QLineEdit", 234, 59, 40, 21, kInitial.X2.c_str()},
    {"EditY1", "QLineEdit", 189, 85, 39, 21, kInitial.Y1.c_str()},
    {"EditY2", "QLineEdit", 234, 85, 40, 21, kInitial.Y2.c_str()},
    {"Exit_Button", "QPushButton", 169, 7, 40, 20, "Exit"},
    {"StaticText1", "QLabel", 169, 111, 111, 20, "Parameters Limits"},
    {"EditR1", "QLineEdit", 189, 137, 39, 21, kInitial.R1.c_str()},
    {"EditR2", "QLineEdit", 234, 137, 40, 21, kInitial.R2.c_str()},
    {"EditS1", "QLineEdit", 189, 163, 39, 21, kInitial.S1.c_str()},
    {"EditS2", "QLineEdit", 234, 163, 40, 21, kInitial.S2.c_str()},
    {"StaticText2", "QLabel", 169, 137, 15, 20, "r="},
    {"StaticText3", "QLabel", 169, 163, 18, 20, "s="},
    {"StaticText4", "QLabel", 13, 111, 39, 20, "x(r,s)="},
    {"EditRovX", "QLineEdit", 59, 111, 104, 21, kInitial.RovX.c_str()},
    {"EditRovY", "QLineEdit", 59, 137, 104, 21, kInitial.RovY.c_str()},
    {"EditRovZ", "QLineEdit", 59, 163, 104, 21, kInitial.RovZ.c_str()},
    {"StaticText5", "QLabel", 13, 137, 40, 20, "y(r,s)="},
    {"StaticText6", "QLabel", 13, 163, 39, 20, "z(r,s)="},
    {"StaticText7", "QLabel", 13, 33, 93, 20, "Horizont. angle"},
    {"StaticText8", "QLabel", 13, 59, 86, 20, "Vertical angle"},
    {"StaticText9", "QLabel", 13, 85, 69, 20, "Center Dist"},
    {"EditD", "QLineEdit", 124, 85, 39, 21, kInitial.D.c_str()},
};

// Buttons, labels and edits share no text() in QWidget, so each class is tried in turn. Any other
// widget, and a null pointer, gives an empty string.
QString TextOf(const QWidget* w) {
    if (auto* b = qobject_cast<const QPushButton*>(w)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    return {};
}

TEST(ControlPanelForm, ComponentsHaveTheirNamesPlacesSizesAndTextsInTabOrder) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    Activate(panel);

    // Direct children only, because a widget may own inner widgets that are not part of the form.
    // The list follows the order in which the children were added, which is what lets row i be
    // compared with child i.
    const QList<QWidget*> children =
        panel.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // Must be fatal: the loop below indexes children by table row and would run past a shorter
    // list.
    ASSERT_EQ(children.size(), std::size(kForm));
    for (std::size_t i = 0; i < std::size(kForm); ++i) {
        const Component& c = kForm[i];
        SCOPED_TRACE(c.name);
        const QWidget* w = children[static_cast<qsizetype>(i)];
        EXPECT_EQ(w->objectName().toStdString(), c.name);
        EXPECT_STREQ(w->metaObject()->className(), c.kind);
        EXPECT_EQ(w->geometry(), QRect(c.left, c.top, c.width, c.height));
        EXPECT_EQ(TextOf(w).toStdString(), c.text);
        EXPECT_TRUE(w->isVisible());
        // The top y bound is calculated from the other three bounds, so it is the one component
        // the user cannot type into.
        EXPECT_EQ(w->isEnabled(), std::string(c.name) != "EditY2");
    }

    // Tabbing visits the edits and buttons in the order of the table.
    std::vector<std::string> expected, chain;
    // EditY2 is expected here although it is disabled, since the raw focus chain also contains
    // disabled widgets.
    for (const Component& c : kForm)
        if (std::string(c.kind) != "QLabel") expected.push_back(c.name);
    // The chain is circular and may pass through the window itself or through inner widgets, so
    // only direct children that accept focus are recorded. The size limit in the loop condition
    // allows one name more than expected, enough to make the comparison fail instead of circling
    // on when the chain does not come back to the Start button.
    QWidget* w = panel.Start_Button;
    do {
        if (w->parentWidget() == &panel && w->focusPolicy() != Qt::NoFocus)
            chain.push_back(w->objectName().toStdString());
        w = w->nextInFocusChain();
    } while (w != panel.Start_Button && chain.size() <= expected.size());
    EXPECT_EQ(chain, expected);
    // Walking the chain only reads it, so the focus is still where it was when the panel was
    // activated.
    EXPECT_EQ(QApplication::focusWidget(), panel.Start_Button);
}

TEST(ControlPanelForm, CaptionsFitTheirBoxesInTheChosenFonts) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    for (const Component& c : kForm) {
        SCOPED_TRACE(c.name);
        const auto* w = panel.findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(w, nullptr);
        const QFont font = w->font();
        const bool staticText = std::string(c.kind) == "QLabel";
        // QFontInfo tells which font was really matched, while QFont only repeats the request. The
        // fonts therefore have to be present on the machine that runs the test.
        EXPECT_EQ(QFontInfo(font).family().toStdString(),
                  staticText ? TControl_Panel::kStaticTextFamily : "DejaVu Sans");
        // pixelSize() is -1 for a font set in points, so the sizes have to be given in pixels.
        EXPECT_EQ(font.pixelSize(),
                  staticText ? TControl_Panel::kStaticTextPixels : TControl_Panel::kFontPixels);
        // The face's real size, not a scaled stand-in.
        EXPECT_EQ(QFontInfo(font).pixelSize(), font.pixelSize());
        // An edit scrolls its text; buttons and static texts must show theirs whole.
        if (std::string(c.kind) != "QLineEdit") {
            // Only the text itself is measured, against the full width of the box: "x =", for
            // example, has 20 pixels.
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(TextOf(w)), c.width);
            EXPECT_LE(QFontMetrics(font).height(), c.height);
        }
    }
}

TEST(ControlPanelForm, BothWindowsStartWhereAndAsTheyShould) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    Activate(panel);
    EXPECT_EQ(panel.objectName(), QStringLiteral("Control_Panel"));
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Lin. Perspective - Control Panel"));
    EXPECT_EQ(panel.pos(), QPoint(35, 100));
    EXPECT_EQ(panel.size(), QSize(321, 196));

    ViewWindow& view = *viewer.Draw3D;
    EXPECT_EQ(view.objectName(), QStringLiteral("Draw3D"));
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Param Plane - Hide of Edges"));
    EXPECT_TRUE(view.isVisible());
    // The panel starts at 35 and is 321 wide, so it ends at 356 and leaves the view window free at
    // 370.
    EXPECT_EQ(view.pos(), QPoint(370, 100));
    // The menu bar sits above the client area, which keeps its 500 x 500.
    const int bar = view.Bar->height();
    // The bar's height depends on style and font, so it is measured and not fixed. The positions
    // below are built on it: with a bar of 22 the window would be 522 high and the client area
    // would start at y = 22.
    EXPECT_GT(bar, 0);
    EXPECT_TRUE(view.Bar->isVisible());
    EXPECT_EQ(view.Bar->geometry(), QRect(0, 0, 500, bar));
    EXPECT_EQ(view.size(), QSize(500, 500 + bar));
    EXPECT_EQ(view.ClientRect(), QRect(0, bar, 500, 500));
    // Both windows carry the program's icon.
    EXPECT_FALSE(view.windowIcon().isNull());
    EXPECT_FALSE(panel.windowIcon().isNull());

    EXPECT_EQ(view.Panel->objectName(), QStringLiteral("Panel"));
    EXPECT_EQ(view.Panel->geometry(), QRect(0, bar, 500, 500));
    EXPECT_EQ(view.Panel->frameShape(), QFrame::Panel);
    EXPECT_EQ(view.Panel->frameShadow(), QFrame::Raised);
    EXPECT_EQ(view.Panel->lineWidth(), 1);
    EXPECT_EQ(view.PanelAlign(), ControlAlign::None);

    EXPECT_EQ(view.Image->objectName(), QStringLiteral("Image"));
    EXPECT_EQ(view.Image->parentWidget(), view.Panel);
    // The image begins inside the panel's one pixel bevel but is as large as the whole panel, so
    // its last column and row lie beyond the panel's edge, where Qt clips them.
    EXPECT_EQ(view.Image->geometry(), QRect(1, 1, 500, 500));
    EXPECT_EQ(view.ImageAlign(), ControlAlign::None);
    EXPECT_TRUE(view.Image->isVisible());
    // The address is compared, not the contents: the widget has to show the very surface held in
    // the view's state.
    EXPECT_EQ(view.Image->Surface(), &view.State().Surface);
    EXPECT_EQ(view.State().Surface.Width(), 500);
    EXPECT_EQ(view.State().Surface.Height(), 500);
    // The picture is the panel's only image.
    EXPECT_EQ(view.Panel->findChildren<SurfaceImage*>().size(), 1);
}

// The expected values follow y2 = y1 + (x2 - x1) * height / width, written with two decimals. With
// the initial bounds -7, 7 and -6.5 and a square view this gives -6.5 + 14 = 7.50; in a 700 x 350
// view it gives -6.5 + 14 * 0.5 = 0.50.
TEST(ControlPanel, LeavingABoundEditWritesTheCompletedTopBound) {
    struct Case {
        const char* label;
        const char* edit;  // the edit typed into, or nullptr
        const char* text;  // what is typed
        const char* leave; // the edit the focus leaves
        QSize viewSize;    // client size of the view window
        // The number of decimals matters: "7.50" shows that the bound was written again, "7.5"
        // that the initial text was left alone.
        const char* expected;
    };
    const Case cases[] = {
        {"x1 unchanged", nullptr, "", "EditX1", {500, 500}, "7.50"},
        {"x2 = 10", "EditX2", "10", "EditX2", {500, 500}, "10.50"},
        {"x1 = x2", "EditX1", "7", "EditX1", {500, 500}, "-6.50"},
        {"y1 = 0", "EditY1", "0", "EditY1", {500, 500}, "14.00"},
        {"y1 with a blank", "EditY1", " -2.25e0", "EditY1", {500, 500}, "11.75"},
        {"view resized", nullptr, "", "EditX1", {700, 350}, "0.50"},
        // Only the three bound edits complete the bound.
        {"another edit", "EditX2", "10", "EditAlfa", {500, 500}, "7.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Viewer viewer;
        TControl_Panel& panel = *viewer.Control_Panel;
        ViewWindow& view = *viewer.Draw3D;
        // The difference of the two heights is the menu bar, added so that the client area gets
        // exactly the wanted size. This comes before the focus moves, because the completion uses
        // the size at that moment.
        view.resize(c.viewSize + QSize(0, view.height() - view.ClientRect().height()));
        Activate(panel);
        // setText moves no focus, so the new text alone does not stand for leaving the edit.
        if (c.edit) panel.findChild<QLineEdit*>(QString::fromLatin1(c.edit))->setText(c.text);
        MessageBoxWatcher boxes;

        panel.findChild<QLineEdit*>(QString::fromLatin1(c.leave))->setFocus(Qt::TabFocusReason);
        // EditD is not a bound edit, so it serves as a neutral place for the focus to go.
        panel.EditD->setFocus(Qt::TabFocusReason);

        EXPECT_EQ(panel.EditY2->text().toStdString(), c.expected);
        EXPECT_TRUE(boxes.boxes.empty());
    }
}

TEST(ControlPanel, AFaultWhileCompletingTheTopBoundIsShownAndTheProgramGoesOn) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    Activate(panel);
    MessageBoxWatcher watcher;

    // Well formed, but beyond the largest double, about 1.8e308.
    panel.EditX1->setText(QStringLiteral("1e400"));
    panel.EditX1->setFocus(Qt::TabFocusReason);
    panel.EditD->setFocus(Qt::TabFocusReason);
    // Fatal, because the checks below read the first box.
    ASSERT_EQ(watcher.boxes.size(), 1u);
    EXPECT_EQ(watcher.boxes[0].text, QStringLiteral("Floating point overflow"));
    EXPECT_EQ(watcher.boxes[0].title, QStringLiteral("Error"));
    EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(watcher.boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // Still without the second decimal, so nothing was written after the fault.
    EXPECT_EQ(panel.EditY2->text(), QStringLiteral("7.5"));

    // The box took the activation; the user comes back to the panel.
    Activate(panel);
    // A valid bound completes again after the fault: -6.5 + (7 + 8) = 8.50.
    panel.EditX1->setText(QStringLiteral("-8"));
    panel.EditX1->setFocus(Qt::TabFocusReason);
    panel.EditD->setFocus(Qt::TabFocusReason);
    // The watcher keeps counting, so one box in total means that the second completion raised
    // none.
    EXPECT_EQ(watcher.boxes.size(), 1u);
    EXPECT_EQ(panel.EditY2->text(), QStringLiteral("8.50"));
}

TEST(ControlPanel, ClickingStartCompletesATypedBoundBeforeThePassReadsIt) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    Activate(panel);
    MessageBoxWatcher watcher;
    // Focus gained by Tab selects the edit's whole text, so the single Backspace clears it before
    // the new digits are typed.
    panel.EditX2->setFocus(Qt::TabFocusReason);
    QTest::keyClick(panel.EditX2, Qt::Key_Backspace);
    QTest::keyClicks(panel.EditX2, QStringLiteral("10"));

    // The press moves the focus to the button and so completes the bound; the click is only
    // signalled on release, so the pass starts with the new value.
    QTest::mouseClick(panel.Start_Button, Qt::LeftButton);

    EXPECT_EQ(panel.EditY2->text(), QStringLiteral("10.50"));
    EXPECT_EQ(viewer.Draw3D->State().WinX2, 10.0);
    EXPECT_EQ(viewer.Draw3D->State().WinY2, 10.5);
    EXPECT_GT(viewer.Draw3D->State().ParR.Value, 6.28); // the pass ran to its end
    EXPECT_TRUE(watcher.boxes.empty());
}

// Ending the program would end the test runner as well, so the scenario is run in a child process.
TEST(ControlPanel, ExitEndsTheProgramAtOnceInTheMiddleOfAPass) {
    ExpectChildEndsBeforeItsPass(kExitDuringPassArg);
}

TEST(ControlPanel, ClosingThePanelOnlyHidesItAndClosingTheViewEndsThePassAndTheLoop) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    Activate(panel);
    bool viewShownAfterPanelClosed = false;
    bool passReturned = false;
    bool closedDuringPass = false;

    // Queued now and run once exec() has started, so that both closings happen inside a running
    // event loop.
    QTimer::singleShot(0, &panel, [&] {
        panel.close();
        viewShownAfterPanelClosed = viewer.Draw3D->isVisible() && !panel.isVisible();
        // Close the view window from the first layer's event processing.
        QTimer::singleShot(0, viewer.Draw3D.get(), [&] {
            // If the pass handled no events, this timer would only fire after Plocha had returned,
            // and the flag would stay false.
            closedDuringPass = !passReturned;
            viewer.Draw3D->close();
        });
        // Called directly on the hidden panel: a pass does not need the panel to be visible.
        panel.Plocha();
        passReturned = true;
    });
    // Ends the loop if nothing else does, so that a fault fails the test
    // instead of hanging it.
    QTimer::singleShot(60000, &panel, [] { QCoreApplication::exit(99); });

    // The fallback timer would give 99, so 0 means that closing the view ended the loop. exec()
    // can only return after the callback that called Plocha has unwound, which is why passReturned
    // may be checked below.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(viewShownAfterPanelClosed);
    EXPECT_TRUE(closedDuringPass);
    EXPECT_TRUE(passReturned);
    // The pass stopped at the close, its picture unfinished.
    EXPECT_EQ(viewer.Runner->LastPass().end, PassEnd::Superseded);
    // The panel still holds the initial texts, so a complete pass would have drawn exactly this
    // reference picture.
    EXPECT_NE(PictureBytes(viewer.Draw3D->State().Surface), ReferencePicture(PassInputs{}));
}

} // namespace

TEST(ControlPanelForm, WidenedTheFormulaEditsStretchAndAtTheInitialSizeTheFormStands) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    Activate(panel);
    std::vector<QRect> initial;
    for (const Component& c : kForm)
        initial.push_back(panel.findChild<QWidget*>(QString::fromLatin1(c.name))->geometry());

    // The 200 extra pixels go to the formula edits, 104 + 200 = 304 wide. What stands to their
    // right moves by the same amount, as EditR1 from 189 to 389, and the left part keeps its
    // place.
    panel.resize(321 + 200, 196);
    // Lets pending resize and layout events take effect before the geometry is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.EditRovX->geometry(), QRect(59, 111, 304, 21));
    EXPECT_EQ(panel.EditRovZ->geometry(), QRect(59, 163, 304, 21));
    EXPECT_EQ(panel.EditR1->geometry(), QRect(389, 137, 39, 21));
    EXPECT_EQ(panel.StaticText14->geometry(), QRect(415, 33, 39, 20));
    EXPECT_EQ(panel.EditAlfa->geometry(), QRect(124, 33, 39, 21));
    EXPECT_EQ(panel.StaticText4->geometry(), QRect(13, 111, 39, 20));

    // Back at the initial size, and narrower, everything stands as the form has it.
    for (const int width : {321, 300}) {
        // 321 shows that the stretching is undone without a remainder. 300 shows that it does not
        // go below zero: an edit that followed the width down would be 83 wide, not 104.
        panel.resize(width, 196);
        QCoreApplication::processEvents();
        for (std::size_t i = 0; i < std::size(kForm); ++i) {
            SCOPED_TRACE(kForm[i].name);
            EXPECT_EQ(panel.findChild<QWidget*>(QString::fromLatin1(kForm[i].name))->geometry(),
                      initial[i]);
        }
    }
}
