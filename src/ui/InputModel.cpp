#include "ui/InputModel.h"

namespace {

int IndexOf(std::string PassInputs::*text) {
    for (int i = 0; i < static_cast<int>(kPassInputCount); ++i)
        if (kPassInputs[i].text == text) return i;
    return -1;
}

} // namespace

bool InputModel::SetText(std::string PassInputs::*text, const std::string& value, Step step) {
    const bool changed = inputs_.*text != value;
    if (changed) {
        inputs_.*text = value;
        emit TextChanged(IndexOf(text));
    }
    if (step == Step::Ends) EndStep();
    return changed;
}

void InputModel::SetInputs(const PassInputs& inputs, Step step) {
    for (const PassInput& input : kPassInputs)
        SetText(input.text, inputs.*input.text, Step::Continues);
    // The first surface's look and the scene's other surfaces, as a file
    // holds them.
    inputs_.look = inputs.look;
    inputs_.more = inputs.more;
    SetSettings(inputs.settings, step);
}

void InputModel::SetSettings(const DrawSettings& settings, Step step) {
    if (inputs_.settings != settings) {
        inputs_.settings = settings;
        emit SettingsChanged();
    }
    if (step == Step::Ends) EndStep();
}
