// The surfaces panel: each change of the scene's list and looks is one step
// that Undo takes back exactly, the surface selected is the one the control
// panel's formulas and limits (and the mesh density) edit, and with one
// surface the panel leaves the inputs as they are.
#include "ui/SurfacesPanel.h"
#include "UiTestSupport.h"
#include "ui/ControlPanel.h"
#include "ui/Document.h"
#include "ui/DrawingSettingsMenu.h"
#include "ui/InputHistory.h"
#include "ui/InputMarks.h"
#include "ui/ViewMenu.h"
#include "ui/Viewer.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Goes through the menu's action as a user does. The reference is to the menu's own panel, so the
// viewer has to outlive it.
SurfacesPanel& OpenPanel(Viewer& viewer) {
    viewer.Menu->SurfacesAction->trigger();
    EXPECT_NE(viewer.Menu->Surfaces(), nullptr);
    EXPECT_TRUE(viewer.Menu->Surfaces()->isVisible());
    return *viewer.Menu->Surfaces();
}

// Three surfaces that tell themselves apart by z, limits, mesh and look.
PassInputs ThreeSurfaces() {
    PassInputs inputs;
    inputs.RovZ = "0";
    inputs.look.name = "floor";
    // The first surface lives in the fields of PassInputs itself and the others in more, so row i
    // of the list, for i above 0, is more[i - 1]. Starting from a copy of the first keeps all
    // texts that are not set below equal.
    SceneSurface second = inputs.Surface(0);
    second.RovZ = "1";
    second.R2 = "3";
    second.mesh = {40, 10};
    // The copy brought the name "floor" along; the reset drops it, so the second surface has no
    // name, which a later test relies on.
    second.look = {};
    second.look.front = {200, 0, 0};
    SceneSurface third = inputs.Surface(0);
    third.RovZ = "2";
    third.S1 = "0";
    third.look = {};
    third.look.name = "roof";
    third.look.opacity = 0.5;
    inputs.more = {second, third};
    return inputs;
}

// Starts the window with the scene, nothing to undo and surface 1 selected.
void StartWith(Viewer& viewer, const PassInputs& inputs) {
    viewer.Model.SetInputs(inputs, InputModel::Step::Ends);
    // Comes after SetInputs, so that loading the scene does not count as a step and the first Undo
    // can take back only what the test does next.
    viewer.Doc->History().Forget();
    viewer.Control_Panel->Start_Button->click();
    WaitUntilDrawn(viewer);
}

// A warning's tint on an edit.
bool Marked(const QLineEdit& edit) {
    return edit.palette().color(QPalette::Base) == kMarkColor;
}

// Makes one flat list of the scene, in which an index equals the row in the panel, so the expected
// changes can be written as plain insertions, removals and swaps.
std::vector<SceneSurface> SurfacesOf(const PassInputs& inputs) {
    std::vector<SceneSurface> surfaces;
    for (std::size_t i = 0; i < inputs.SurfaceCount(); ++i)
        surfaces.push_back(inputs.Surface(i));
    return surfaces;
}

// Each case makes one change through the panel's widgets and the same change on a plain list, then
// compares the scenes after the change, after Undo and after Redo.
TEST(SurfacesPanel, EachChangeIsOneStepThatUndoTakesBackExactly) {
    Viewer viewer;
    SurfacesPanel& panel = OpenPanel(viewer);
    // Answers in place of the colour dialog, so a click on a colour button returns at once with a
    // known colour and waits for no user.
    panel.AskColour = [](Color, const QString&) { return Color{1, 2, 3}; };
    const PassInputs start = ThreeSurfaces();
    // What Add must append: the surface of default inputs, not a copy of the one selected.
    const SceneSurface initial = PassInputs().Surface(0);

    using Surfaces = std::vector<SceneSurface>;
    struct Case {
        const char* label;
        std::size_t selected; // before the change
        std::function<void()> change;
        std::function<void(Surfaces&)> expected; // made of the surfaces before
        std::size_t selectedAfter;
    };
    // The selection follows the surface worked on: a new one is selected in row 3, a duplicate in
    // the row after its original, and a moved one keeps its selection. Removing row 0 leaves row 0
    // selected, now the former second surface; removing the last, row 2, steps back to row 1.
    const Case cases[] = {
        {"add", 1, [&] { panel.AddButton->click(); }, [&](Surfaces& s) { s.push_back(initial); },
         3},
        {"duplicate the first", 0, [&] { panel.DuplicateButton->click(); },
         [](Surfaces& s) { s.insert(s.begin() + 1, s[0]); }, 1},
        {"remove the first", 0, [&] { panel.RemoveButton->click(); },
         [](Surfaces& s) { s.erase(s.begin()); }, 0},
        {"remove the last", 2, [&] { panel.RemoveButton->click(); },
         [](Surfaces& s) { s.pop_back(); }, 1},
        {"up to the first", 1, [&] { panel.UpButton->click(); },
         [](Surfaces& s) { std::swap(s[0], s[1]); }, 0},
        {"down", 1, [&] { panel.DownButton->click(); }, [](Surfaces& s) { std::swap(s[1], s[2]); },
         2},
        {"hide", 2, [&] { panel.List->item(2)->setCheckState(Qt::Unchecked); },
         [](Surfaces& s) { s[2].look.shown = false; }, 2},
        {"name", 1,
         [&] {
             panel.NameEdit->setText(QStringLiteral("wall"));
             // setText does not send this signal, which Qt gives when the user presses Enter or
             // leaves the edit, so the test sends it itself.
             emit panel.NameEdit->editingFinished();
         },
         [](Surfaces& s) { s[1].look.name = "wall"; }, 1},
        {"front colour", 0, [&] { panel.FrontButton->click(); },
         [](Surfaces& s) {
             s[0].look.front = {1, 2, 3};
         },
         0},
        {"back colour", 2, [&] { panel.BackButton->click(); },
         [](Surfaces& s) {
             s[2].look.back = {1, 2, 3};
         },
         2},
        {"opacity", 1, [&] { panel.Opacity->setValue(25); },
         [](Surfaces& s) { s[1].look.opacity = 0.25; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StartWith(viewer, start);
        panel.List->setCurrentRow(static_cast<int>(c.selected));
        // The change acts on the surface selected, so with a wrong selection the rest of the case
        // would say nothing.
        ASSERT_EQ(viewer.Model.Selected(), c.selected);
        c.change();
        Surfaces expected = SurfacesOf(start);
        c.expected(expected);
        // A copy, since Redo further down must bring back exactly this state after Undo has
        // changed the model.
        const PassInputs after = viewer.Model.Inputs();
        // The view, the picture window and the settings are the scene's, and stay.
        PassInputs whole = start;
        // Puts the flat list back into the scene's form, the first surface into the scene's own
        // fields and the rest into more. Every case leaves at least two surfaces, so begin() + 1
        // is valid.
        whole.more.assign(expected.begin() + 1, expected.end());
        whole.SetSurface(0, expected.front());
        EXPECT_EQ(after, whole);
        EXPECT_EQ(viewer.Model.Selected(), c.selectedAfter);
        EXPECT_EQ(panel.List->currentRow(), static_cast<int>(c.selectedAfter));
        EXPECT_EQ(panel.List->count(), static_cast<int>(expected.size()));

        // If one Undo gives the start again and nothing is left to undo, the change was a single
        // step.
        viewer.Doc->Undo();
        EXPECT_EQ(viewer.Model.Inputs(), start);
        EXPECT_FALSE(viewer.Doc->History().CanUndo());
        EXPECT_EQ(panel.List->count(), 3);
        viewer.Doc->Redo();
        EXPECT_EQ(viewer.Model.Inputs(), after);
        // Lets the drawing catch up with the redone inputs before the next case loads its scene.
        WaitUntilDrawn(viewer);
    }
}

// Follows the selection from surface 1 to 2, back to 1 and on to 3, checking at each stop what the
// edits show or which part of the scene they change.
TEST(SurfacesPanel, TheSelectedSurfaceIsTheOneTheControlPanelAndMeshDensityEdit) {
    Viewer viewer;
    TControl_Panel& controls = *viewer.Control_Panel;
    SurfacesPanel& panel = OpenPanel(viewer);
    PassInputs start = ThreeSurfaces();
    // Only surface 2 gets the wrong limits, so the mark has to come and go with the selection.
    start.more[0].S1 = "7"; // s limits the wrong way round: a warning
    StartWith(viewer, start);
    EXPECT_FALSE(Marked(*controls.EditS1));

    panel.List->setCurrentRow(1);
    // Pairs each edit with the member it stands for, so one loop checks all seven texts of a
    // surface.
    const std::pair<QLineEdit*, std::string SceneSurface::*> shown[] = {
        {controls.EditRovX, &SceneSurface::RovX}, {controls.EditRovY, &SceneSurface::RovY},
        {controls.EditRovZ, &SceneSurface::RovZ}, {controls.EditR1, &SceneSurface::R1},
        {controls.EditR2, &SceneSurface::R2},     {controls.EditS1, &SceneSurface::S1},
        {controls.EditS2, &SceneSurface::S2},
    };
    for (const auto& [edit, text] : shown)
        EXPECT_EQ(edit->text().toStdString(), start.more[0].*text)
            << edit->objectName().toStdString();
    EXPECT_EQ(controls.EditR2->text(), QStringLiteral("3"));
    EXPECT_TRUE(Marked(*controls.EditS1));
    EXPECT_EQ(panel.NameEdit->text(), QString());
    EXPECT_EQ(panel.Opacity->value(), 100);

    // Typing edits surface 2 only; the view stays the scene's.
    controls.EditRovZ->setText(QStringLiteral("r*s"));
    controls.EditAlfa->setText(QStringLiteral("40"));
    PassInputs expected = start;
    expected.more[0].RovZ = "r*s";
    expected.Alfa = "40";
    EXPECT_EQ(viewer.Model.Inputs(), expected);

    // The mesh density dialog starts from surface 2's and sets it.
    DrawingSettingsMenu& settings = *viewer.Draw3D->findChild<DrawingSettingsMenu*>();
    MeshDensity asked{};
    // Stands in for the dialog: it keeps the density offered to the user and answers with a new
    // one. The variable is captured by reference so that the test can look at it afterwards.
    settings.AskMesh = [&asked](MeshDensity current) -> std::optional<MeshDensity> {
        asked = current;
        return MeshDensity{60, 30};
    };
    settings.MeshDensityAction->trigger();
    // 40 by 10 was given to surface 2 alone, so this shows that the dialog did not start from
    // another surface's density.
    EXPECT_EQ(asked, (MeshDensity{40, 10}));
    expected.more[0].mesh = {60, 30};
    EXPECT_EQ(viewer.Model.Inputs(), expected);

    // Back on surface 1, the edits show its own texts again.
    panel.List->setCurrentRow(0);
    EXPECT_EQ(controls.EditRovZ->text(), QStringLiteral("0"));
    EXPECT_EQ(controls.EditR2->text(), QString::fromStdString(start.R2));
    EXPECT_FALSE(Marked(*controls.EditS1));
    EXPECT_EQ(panel.NameEdit->text(), QStringLiteral("floor"));
    // Moving the selection refills the edits, and that must not be taken for typing: the inputs
    // are the same as before.
    EXPECT_EQ(viewer.Model.Inputs(), expected);

    // Opening a surface goes back to its first surface.
    panel.List->setCurrentRow(2);
    // Row 2 is selected first so that the return to surface 1 can be seen.
    ASSERT_TRUE(viewer.Doc->Open(ViewMenu::ExampleFiles().constFirst()));
    EXPECT_EQ(viewer.Model.Selected(), 0U);
    EXPECT_EQ(controls.EditRovX->text().toStdString(), viewer.Model.Inputs().RovX);
    WaitUntilDrawn(viewer);
}

TEST(SurfacesPanel, WithOneSurfaceThePanelChangesNoInput) {
    Viewer viewer;
    const PassInputs start = viewer.Model.Inputs();
    SurfacesPanel& panel = OpenPanel(viewer);
    ASSERT_EQ(panel.List->count(), 1);
    // A surface without a name is listed by its number, counted from 1.
    EXPECT_EQ(panel.List->item(0)->text(), QStringLiteral("Surface 1"));
    EXPECT_EQ(panel.List->item(0)->checkState(), Qt::Checked);
    EXPECT_FALSE(panel.RemoveButton->isEnabled());
    EXPECT_FALSE(panel.UpButton->isEnabled());
    EXPECT_FALSE(panel.DownButton->isEnabled());
    EXPECT_TRUE(panel.ExactViewNote->isHidden());
    panel.List->setCurrentRow(0);
    // Called directly, past the disabled buttons, because a click on those would do nothing in any
    // case. The methods themselves must leave a single surface alone.
    panel.Remove();
    panel.MoveUp();
    panel.MoveDown();
    // The name has not changed and the opacity is already 100, so neither of these may become a
    // step.
    emit panel.NameEdit->editingFinished();
    panel.Opacity->setValue(100);
    EXPECT_EQ(viewer.Model.Inputs(), start);
    EXPECT_FALSE(viewer.Doc->History().CanUndo());
    EXPECT_EQ(viewer.Control_Panel->EditRovX->text().toStdString(), start.RovX);
}

TEST(SurfacesPanel, TheNoteOnTheExactViewShowsForSeveralShownSurfacesInTheClassicView) {
    Viewer viewer;
    SurfacesPanel& panel = OpenPanel(viewer);
    struct Case {
        const char* label;
        bool secondShown;
        DrawMode mode;
        bool note;
    };
    // The note needs both conditions, two shown surfaces and the classic mode; each of the other
    // two cases takes away just one of them.
    const Case cases[] = {
        {"two shown, classic", true, DrawMode::Classic, true},
        {"one of two shown", false, DrawMode::Classic, false},
        {"two shown, exact", true, DrawMode::Exact, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PassInputs inputs;
        inputs.more.push_back(inputs.Surface(0));
        inputs.more[0].look.shown = c.secondShown;
        inputs.settings.mode = c.mode;
        viewer.Model.SetInputs(inputs, InputModel::Step::Ends);
        // isHidden asks about the note itself, whereas isVisible would also depend on the widgets
        // around it.
        EXPECT_EQ(!panel.ExactViewNote->isHidden(), c.note);
        // A surface that is not shown keeps its row and only loses its check mark.
        EXPECT_EQ(panel.List->item(1)->checkState(), c.secondShown ? Qt::Checked : Qt::Unchecked);
        EXPECT_EQ(panel.List->item(1)->text(), QStringLiteral("Surface 2"));
    }
}

} // namespace
