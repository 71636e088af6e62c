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

    // Writes one text; true (and TextChanged) when it differs from the one
    // held.
    bool SetText(std::string PassInputs::*text, const std::string& value);
    // Writes every text and the settings, telling each change.
    void SetInputs(const PassInputs& inputs);
    void SetSettings(const DrawSettings& settings);
    // A change the user made is complete: a drag let go, a wheel turn, an
    // opened file, an edit left, a slider moved. Undo goes back a step.
    void EndStep() { emit StepEnded(); }

  signals:
    // The text of kPassInputs[input] changed.
    void TextChanged(int input);
    void SettingsChanged();
    void StepEnded();

  private:
    PassInputs inputs_;
};
