// What a screen reader finds in the windows: every control it can work
// has a name, the fields say what they take, and the picture says what
// surface and view it shows.
#include "UiTestSupport.h"
#include "ui/ConstantsPanel.h"
#include "ui/ControlPanel.h"
#include "ui/ExportJob.h"
#include "ui/ExportMenu.h"
#include "ui/MeshDensityDialog.h"
#include "ui/PictureAtSize.h"
#include "ui/ScreenReaderDescription.h"
#include "ui/SurfacesPanel.h"
#include "ui/ViewMenu.h"
#include "ui/Viewer.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// The roles of what a user works or watches: each must have a name.
bool Interactive(QAccessible::Role role) {
    // Roles that fall to the default, such as the Graphic of the picture, are still walked through
    // for their children, but they are neither counted nor checked.
    switch (role) {
    case QAccessible::EditableText:
    case QAccessible::PushButton:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::List:
    case QAccessible::MenuItem:
    case QAccessible::ProgressBar: return true;
    default: return false;
    }
}

// The fields, which must also say what they take.
bool Field(QAccessible::Role role) {
    // These four roles must also stand in Interactive: Walk asks for a description only inside its
    // branch for interactive roles, so a role listed here alone would not be checked.
    return role == QAccessible::EditableText || role == QAccessible::Slider ||
           role == QAccessible::SpinBox || role == QAccessible::ComboBox;
}

// One object is passed down the whole recursion of Walk, so counts and faults add up over a
// window's tree.
struct Found {
    int controls = 0;
    std::vector<std::string> faults; // "role of object: no name"
};

// Goes depth first through the accessible tree, which is what a screen reader is given, not
// through the widget tree. A missing or invalid node ends its branch quietly; the callers
// therefore also compare the number of controls with a minimum. Children of a control are visited
// too, so a control within a control is counted and checked by itself.
void Walk(QAccessibleInterface* node, Found& found) {
    if (!node || !node->isValid()) return;
    const QAccessible::Role role = node->role();
    if (Interactive(role)) {
        ++found.controls;
        // A node need not have an object of its own, so the pointer may be null. The fault text
        // then has an empty object name, and the role number and the value have to identify the
        // control.
        const QObject* object = node->object();
        const std::string where = std::to_string(int(role)) + " " +
                                  (object ? object->objectName().toStdString() : std::string()) +
                                  " '" + node->text(QAccessible::Value).toStdString() + "'";
        // Qt on Unix names a combo box by its entry and a label; the name
        // it is given is the widget's.
        const auto* widget = qobject_cast<const QWidget*>(object);
        // For roles other than the combo box, a name made only of blanks counts as no name, since
        // trimmed() leaves nothing of it. The cast gives null for a null object, and such a node
        // takes the second branch.
        const bool named = role == QAccessible::ComboBox && widget
                               ? !widget->accessibleName().isEmpty()
                               : !node->text(QAccessible::Name).trimmed().isEmpty();
        if (!named) found.faults.push_back(where + ": no name");
        // Independent of the check of the name, so one field can add two faults.
        if (Field(role) && node->text(QAccessible::Description).trimmed().isEmpty())
            found.faults.push_back(where + ": no description");
    }
    for (int i = 0; i < node->childCount(); ++i)
        Walk(node->child(i), found);
}

Found WalkWidget(QWidget& widget) {
    Found found;
    Walk(QAccessible::queryAccessibleInterface(&widget), found);
    return found;
}

// Walks the modal dialog that ask() opens, then closes it.
Found WalkModalDialog(const std::function<void()>& ask) {
    // Stays empty if no dialog appears. The zero controls then fail the caller's minimum.
    Found found;
    QTimer watch;
    // ask() does not return while its dialog is open, so the walk has to come from a timer that
    // fires inside the dialog's event loop. Until a modal dialog is active, a timeout does nothing
    // and the next one looks again.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        // Stopped once the dialog is found, so that later timeouts do not walk it again.
        watch.stop();
        found = WalkWidget(*dialog);
        // Rejecting ends the dialog without an export and lets ask() return.
        dialog->reject();
    });
    // With interval 0 the timer fires as soon as an event loop runs, which is first the case
    // inside ask().
    watch.start(0);
    ask();
    return found;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Collects one result for each window and judges them together at the end, so a single run reports
// the faults of all of them. Panels are opened through their menu actions first, because they do
// not exist before that; the two dialogs built here are walked without being shown; the export
// dialogs and the progress box are caught by timers while they block.
TEST(Accessibility, EveryControlOfTheWindowsPanelsAndDialogsHasANameAndEveryFieldADescription) {
    Viewer viewer;
    auto* more = viewer.Draw3D->findChild<ConstantsAndExports*>();
    ASSERT_NE(more, nullptr);
    more->ConstantsAction->trigger();
    ASSERT_NE(more->Panel(), nullptr);
    MeshDensityDialog mesh(viewer.Draw3D.get(), kDefaultMesh);
    PictureSizeDialog size(viewer.Draw3D.get(), QSize(500, 500));
    viewer.Menu->SurfacesAction->trigger();
    ASSERT_NE(viewer.Menu->Surfaces(), nullptr);

    struct Window {
        const char* label;
        Found found;
        int atLeast; // controls it has, so that an empty walk fails
    };
    // The entries of a braced list are evaluated from first to last, so the two modal export
    // dialogs open and close one after the other and not at the same time.
    std::vector<Window> windows = {
        {"control panel", WalkWidget(*viewer.Control_Panel), 16},
        {"view window", WalkWidget(*viewer.Draw3D), 4},
        {"constants panel", WalkWidget(*more->Panel()), 15},
        {"surfaces panel", WalkWidget(*viewer.Menu->Surfaces()), 10},
        {"mesh density", WalkWidget(mesh), 5},
        {"picture size", WalkWidget(size), 4},
        {"export mesh", WalkModalDialog([&] { more->AskMesh(); }), 5},
        {"export animation", WalkModalDialog([&] { more->AskAnimation(); }), 10},
    };
    // The menus are windows of their own, outside the view window's tree.
    Found menus;
    for (QMenu* menu : viewer.Draw3D->findChildren<QMenu*>()) {
        Found found = WalkWidget(*menu);
        menus.controls += found.controls;
        menus.faults.insert(menus.faults.end(), found.faults.begin(), found.faults.end());
        // A menu's own role is not among the interactive ones, so Walk looks only at its items and
        // the menu's name needs this check.
        if (QAccessible::queryAccessibleInterface(menu)->text(QAccessible::Name).isEmpty())
            menus.faults.push_back(menu->objectName().toStdString() + ": a menu without a name");
    }
    windows.push_back({"menus", menus, 30});

    // The progress box of an export, while the job waits to be cancelled.
    Found progress;
    bool cancelled = false;
    QTimer watch;
    // Looks for the box by its object name until the export has created it. The walk must come
    // before the click, because the click ends the job and with it the box.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = viewer.Draw3D->findChild<QWidget*>(QString::fromLatin1(kExportProgressName));
        if (!box) return;
        progress = WalkWidget(*box);
        box->findChild<QPushButton*>()->click();
        watch.stop();
    });
    watch.start(1);
    RunExportJob(
        *viewer.Draw3D, QStringLiteral("Export Mesh"), QStringLiteral("Writing the mesh"),
        [](JobControl& control) {
            // The job has no work and only waits for the cancel flag, so the box cannot close
            // before the timer has walked it. If the click did not set the flag, the test would
            // hang here instead of failing.
            while (!control.cancel)
                std::this_thread::yield();
        },
        cancelled);
    EXPECT_TRUE(cancelled);
    windows.push_back({"progress box", progress, 2});

    for (const Window& w : windows) {
        // The minimum goes with the check of the faults: a walk that reached nothing has no faults
        // either.
        EXPECT_GE(w.found.controls, w.atLeast) << w.label;
        EXPECT_TRUE(w.found.faults.empty()) << w.label << ":\n" << Joined(w.found.faults);
    }
}

// Checks exact words for some controls, then the relation from an edit to its caption, and last
// how an input's fault enters and leaves its description.
TEST(Accessibility, ControlsAreNamedForWhatTheyAreAndAMarkIsTold) {
    Viewer viewer;
    auto* more = viewer.Draw3D->findChild<ConstantsAndExports*>();
    ASSERT_NE(more, nullptr);
    more->ConstantsAction->trigger();
    ASSERT_NE(more->Panel(), nullptr);

    struct Case {
        QWidget* window;
        // The Qt object name by which the widget is looked up below the window. It is not the name
        // a screen reader tells, which is the field `name`.
        const char* object;
        QAccessible::Role role;
        const char* name;
        const char* description;
    };
    const Case cases[] = {
        {viewer.Control_Panel.get(), "EditRovX", QAccessible::EditableText, "Formula x(r,s)",
         "Formula x(r,s): the x coordinate of the surface point"},
        {viewer.Control_Panel.get(), "EditS2", QAccessible::EditableText, "s upper limit",
         "Upper limit of the parameter s"},
        {viewer.Control_Panel.get(), "EditAlfa", QAccessible::EditableText, "Viewing angle alpha",
         "Horizontal angle of view, in degrees"},
        {viewer.Control_Panel.get(), "EditY2", QAccessible::EditableText, "Window top",
         "Top bound of the picture window, completed from the other three"},
        {viewer.Control_Panel.get(), "Start_Button", QAccessible::PushButton, "Start",
         "Draws the surface from the inputs"},
        {viewer.Draw3D.get(), "Image", QAccessible::Graphic, "Picture", "Nothing drawn yet"},
        {more->Panel(), "SliderT", QAccessible::Slider, "Constant T", "Sets T within its range"},
        {more->Panel(), "SecondsPerRun", QAccessible::EditableText, "Seconds per run",
         "The time from one end of the range to the other, a number of seconds above 0"},
    };
    for (const Case& c : cases) {
        auto* widget = c.window->findChild<QWidget*>(QString::fromLatin1(c.object));
        ASSERT_NE(widget, nullptr) << c.object;
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(node, nullptr) << c.object;
        EXPECT_EQ(node->role(), c.role) << c.object;
        EXPECT_EQ(node->text(QAccessible::Name).toStdString(), c.name) << c.object;
        EXPECT_EQ(node->text(QAccessible::Description).toStdString(), c.description) << c.object;
    }

    // A caption labels its edit.
    const auto labels = QAccessible::queryAccessibleInterface(viewer.Control_Panel->EditAlfa)
                            ->relations(QAccessible::Label);
    // Must hold before first() is called on the list. Each entry is a pair whose first part is the
    // interface of the related object, here the caption.
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.first().first->object(), viewer.Control_Panel->StaticText7);

    // A text that cannot be used is told after what the edit holds, and
    // no longer once it is right; so is a constant's bad number.
    auto description = [](QWidget* widget) {
        // Asks for the text anew on each call, so it gives the state after the latest change.
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
    };
    QLineEdit& beta = *viewer.Control_Panel->EditBeta;
    beta.setText(QStringLiteral("2x"));
    // The fault follows the usual description on a line of its own; the usual part stays as it
    // was.
    EXPECT_EQ(description(&beta),
              QStringLiteral("Vertical angle of view, in degrees\nNo valid number, read as 0"));
    beta.setText(QStringLiteral("20"));
    EXPECT_EQ(description(&beta), QStringLiteral("Vertical angle of view, in degrees"));
    QLineEdit& value = *more->Panel()->Rows[0].value;
    value.setText(QStringLiteral("many"));
    // setText does not emit editingFinished, which Qt sends when the user presses Return or leaves
    // the field. The constant's number is read on that signal, so the test emits it.
    emit value.editingFinished();
    EXPECT_TRUE(description(&value).endsWith(QStringLiteral("\nNo number: the value stays 0")))
        << description(&value).toStdString();
}

// The description belongs to the inputs of the last drawing. It notes a difference from the
// present inputs, but does not take them over.
TEST(Accessibility, ThePictureTellsTheSurfaceAndTheViewItWasDrawnFrom) {
    Viewer viewer;
    // Before the first drawing the description is only "Nothing drawn yet", so there has to be a
    // pass first.
    viewer.Control_Panel->Start_Button->click();
    QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(viewer.Draw3D->Image);
    const std::string drawn =
        "Surface x = sin(r)*(4+2*cos(s)), y = cos(r)*(4+2*cos(s)), z = 2*sin(s) for r from 0 to "
        "6.28 and s from 3.14 to 6.28; seen from alpha 30\u00b0, beta 25\u00b0, distance 15; "
        "picture window x from -7 to 7, y from -6.5 to 7.5; classic view";
    EXPECT_EQ(picture->text(QAccessible::Description).toStdString(), drawn);

    // Typing changes the inputs, not the picture.
    viewer.Control_Panel->EditD->setText(QStringLiteral("30"));
    EXPECT_EQ(picture->text(QAccessible::Description).toStdString(),
              drawn + "; the inputs have changed since");
    // Typing the drawn value again removes the note without a new drawing. The note therefore
    // comes from comparing the inputs, not from remembering that something was typed.
    viewer.Control_Panel->EditD->setText(QStringLiteral("15"));
    EXPECT_EQ(picture->text(QAccessible::Description).toStdString(), drawn);
}

// Calls the function directly with changed default inputs, without any window. The expected texts
// contain the defaults too, so a changed default formula, limit or angle shows up here.
TEST(ScreenReaderDescription, TellsTheConstantsTheFormulasReadAndTheExactView) {
    struct Case {
        const char* label;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*change)(PassInputs&);
        const char* expected;
    };
    const Case cases[] = {
        {"blanks around the texts are not read",
         [](PassInputs& in) {
             in.RovX = " r ";
             in.Alfa = "\t45 ";
         },
         "Surface x = r, y = cos(r)*(4+2*cos(s)), z = 2*sin(s) for r from 0 to 6.28 and s from "
         "3.14 to 6.28; seen from alpha 45\u00b0, beta 25\u00b0, distance 15; picture window x "
         "from -7 to 7, y from -6.5 to 7.5; classic view"},
        {"constants read, exact view shaded and smooth",
         [](PassInputs& in) {
             // The formulas use small k and t, and the text names the constants as K and T.
             in.RovX = "k*r";
             in.RovZ = "t+s";
             in.settings.k.value = 2.5;
             in.settings.n.value = 3; // read by no formula
             in.settings.t.value = 0.25;
             in.settings.mode = DrawMode::Exact;
             in.settings.smooth = true;
         },
         "Surface x = k*r, y = cos(r)*(4+2*cos(s)), z = t+s for r from 0 to 6.28 and s from "
         "3.14 to 6.28, with K = 2.5 and T = 0.25; seen from alpha 30\u00b0, beta 25\u00b0, "
         "distance 15; picture window x from -7 to 7, y from -6.5 to 7.5; exact view, shaded, "
         "smooth edges"},
        {"exact view unshaded",
         [](PassInputs& in) {
             in.settings.mode = DrawMode::Exact;
             // Shading is on unless it is turned off, so exact mode alone would add "shaded" to
             // the text.
             in.settings.shading = false;
         },
         "Surface x = sin(r)*(4+2*cos(s)), y = cos(r)*(4+2*cos(s)), z = 2*sin(s) for r from 0 to "
         "6.28 and s from 3.14 to 6.28; seen from alpha 30\u00b0, beta 25\u00b0, distance 15; "
         "picture window x from -7 to 7, y from -6.5 to 7.5; exact view"},
        {"classic view in parallel projection",
         [](PassInputs& in) { in.settings.projection = Projection::Parallel; },
         "Surface x = sin(r)*(4+2*cos(s)), y = cos(r)*(4+2*cos(s)), z = 2*sin(s) for r from 0 to "
         "6.28 and s from 3.14 to 6.28; seen from alpha 30\u00b0, beta 25\u00b0, distance 15; "
         "picture window x from -7 to 7, y from -6.5 to 7.5; classic view, parallel projection"},
        {"a scene: each shown surface by its name, and the constants any of them reads",
         [](PassInputs& in) {
             in.RovX = "r";
             // In order: the formulas x = s, y = t*r and z = 0, then r from 0 to 1 and s from 0 to
             // 2.
             SceneSurface ring{"s", "t*r", "0", "0", "1", "0", "2", {}, {}};
             ring.look.name = "ring";
             SceneSurface hidden = ring;
             // A hidden surface is left out of the description but counted in the total, which
             // gives "4 surfaces, 3 shown".
             hidden.look.shown = false;
             SceneSurface plain = ring;
             // Without a name the surface is told by its place in the scene. The main one is 1,
             // ring 2, hidden 3, so this one is "surface 4".
             plain.look.name.clear();
             plain.RovY = "r";
             in.more = {ring, hidden, plain};
             // The main surface does not read T; its value is told because ring's y = t*r does.
             in.settings.t.value = 0.5;
         },
         "Scene of 4 surfaces, 3 shown: surface 1, x = r, y = cos(r)*(4+2*cos(s)), z = 2*sin(s) "
         "for r from 0 to 6.28 and s from 3.14 to 6.28; ring, x = s, y = t*r, z = 0 for r from 0 "
         "to 1 and s from 0 to 2; surface 4, x = s, y = r, z = 0 for r from 0 to 1 and s from 0 "
         "to 2, with T = 0.5; seen from alpha 30\u00b0, beta 25\u00b0, distance 15; picture "
         "window x from -7 to 7, y from -6.5 to 7.5; classic view"},
    };
    for (const Case& c : cases) {
        // Fresh defaults for each case, so no change carries over into the next.
        PassInputs inputs;
        c.change(inputs);
        EXPECT_EQ(ScreenReaderDescription(inputs), c.expected) << c.label;
    }
}

} // namespace
