// The inputs of the drawing the viewer shows: the fourteen texts, the
// drawing settings and the scene's surfaces, in one place. The control
// panel's edits are one view of it; the mouse, the wheel and the keys in the
// view window, the menu, the surfaces panel, opened files and the command
// line write it. Whoever shows an input listens to its change signals.
//
// One surface of the scene is selected: the seven texts of a surface (the
// formulas and the parameter limits) are read and written as Text and
// SetText name them, but are the selected surface's. With the first
// selected, as at the start, they are the texts of PassInputs themselves.
#pragma once

#include "view/PassInputs.h"

#include <QObject>

#include <cstddef>
#include <string>

class InputModel : public QObject {
    Q_OBJECT
  public:
    const PassInputs& Inputs() const { return inputs_; }
    // One of the fourteen texts; a surface's is the selected surface's.
    const std::string& Text(std::string PassInputs::*text) const;

    // Whether a write completes a change the user made (a slider let go, a
    // setting, a menu choice, a drag let go, a wheel notch, a key, an opened
    // file, an edit left), so that Undo goes back over it in one step, or is
    // part of one still under way (typing, a drag, a slider held, Play).
    enum class Step { Continues, Ends };

    // Writes one text (a surface's into the selected surface); true (and
    // TextChanged) when it differs from the one held.
    bool SetText(std::string PassInputs::*text, const std::string& value, Step step);
    // Writes every text, the settings and the surfaces, telling each change.
    // The selection stays, on the last surface when there are fewer.
    void SetInputs(const PassInputs& inputs, Step step);
    void SetSettings(const DrawSettings& settings, Step step);

    // The selected surface, 0 for the first.
    std::size_t Selected() const { return selected_; }
    // Selects surface i (the last when there are fewer); the texts it shows
    // are told as changed. The selection is no input: no step to undo.
    void Select(std::size_t i);
    // The selected surface's mesh density, which the Mesh density dialog sets.
    MeshDensity SelectedMesh() const;
    void SetSelectedMesh(MeshDensity mesh, Step step);
    // The inputs with the selected surface as their one surface, as the
    // marks on the control panel's edits read them.
    PassInputs SelectedInputs() const { return inputs_.OneSurface(selected_); }
    // Ends the change under way, for a writer that writes it in several
    // parts (a drag, several texts, an opened file and its top bound).
    void EndStep() { emit StepEnded(); }

  signals:
    // The text of kPassInputs[input] changed.
    void TextChanged(int input);
    void SettingsChanged();
    // A surface's look, or the surfaces after the first (their number,
    // order or texts), changed.
    void SceneChanged();
    void SelectionChanged();
    void StepEnded();

  private:
    // Where the text is held: the selected surface's own for a surface's.
    std::string& Held(std::string PassInputs::*text);

    PassInputs inputs_;
    std::size_t selected_ = 0;
};
