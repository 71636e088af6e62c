// The inputs of the drawing the viewer shows: the fourteen texts and the
// drawing settings, in one place. The control panel's edits are one view of
// it; the mouse, the wheel and the keys in the view window, the menu, opened
// files and the command line write it. Whoever shows an input listens to
// its change signals.
#pragma once

#include "view/PassInputs.h"

#include <QObject>

#include <string>

class InputModel : public QObject {
    Q_OBJECT
  public:
    const PassInputs& Inputs() const { return inputs_; }
    const std::string& Text(std::string PassInputs::*text) const { return inputs_.*text; }

    // Whether a write completes a change the user made (a slider let go, a
    // setting, a menu choice, a drag let go, a wheel notch, a key, an opened
    // file, an edit left), so that Undo goes back over it in one step, or is
    // part of one still under way (typing, a drag, a slider held, Play).
    enum class Step { Continues, Ends };

    // Writes one text; true (and TextChanged) when it differs from the one
    // held.
    bool SetText(std::string PassInputs::*text, const std::string& value, Step step);
    // Writes every text and the settings, telling each change.
    void SetInputs(const PassInputs& inputs, Step step);
    void SetSettings(const DrawSettings& settings, Step step);
    // Ends the change under way, for a writer that writes it in several
    // parts (a drag, several texts, an opened file and its top bound).
    void EndStep() { emit StepEnded(); }

  signals:
    // The text of kPassInputs[input] changed.
    void TextChanged(int input);
    void SettingsChanged();
    void StepEnded();

  private:
    PassInputs inputs_;
};
