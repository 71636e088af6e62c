#include "ui/InputModel.h"

namespace {

int IndexOf(std::string PassInputs::*text) {
    for (int i = 0; i < static_cast<int>(kPassInputCount); ++i)
        if (kPassInputs[i].text == text) return i;
    return -1;
}

} // namespace

bool InputModel::SetText(std::string PassInputs::*text, const std::string& value) {
    if (inputs_.*text == value) return false;
    inputs_.*text = value;
    emit TextChanged(IndexOf(text));
    return true;
}

void InputModel::SetInputs(const PassInputs& inputs) {
    for (const PassInput& input : kPassInputs)
        SetText(input.text, inputs.*input.text);
    SetSettings(inputs.settings);
}

void InputModel::SetSettings(const DrawSettings& settings) {
    if (inputs_.settings == settings) return;
    inputs_.settings = settings;
    emit SettingsChanged();
}
