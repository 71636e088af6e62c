/*
 * Holds the inputs of a drawing and tells listeners what changed, with one surface of the scene
 * selected for editing. Reads and writes of a text go through Text and Held, which lead the texts
 * a surface has of its own to the selected surface and the others to the shared inputs. Setters
 * store first and emit after, only for real differences, and end the step last when asked to.
 */
#include "ui/InputModel.h"

#include <algorithm>
#include <array>

namespace {

// The position in kPassInputs is what TextChanged carries; -1 for a text that is not in the table.
int IndexOf(std::string PassInputs::*text) {
    for (int i = 0; i < static_cast<int>(kPassInputCount); ++i)
        if (kPassInputs[i].text == text) return i;
    return -1;
}

// The seven texts that each surface of a scene has of its own.
struct SurfaceText {
    std::string PassInputs::*inputs;
    std::string SceneSurface::*surface;
};
constexpr SurfaceText kSurfaceTexts[] = {
    {&PassInputs::RovX, &SceneSurface::RovX}, {&PassInputs::RovY, &SceneSurface::RovY},
    {&PassInputs::RovZ, &SceneSurface::RovZ}, {&PassInputs::R1, &SceneSurface::R1},
    {&PassInputs::R2, &SceneSurface::R2},     {&PassInputs::S1, &SceneSurface::S1},
    {&PassInputs::S2, &SceneSurface::S2},
};

// Null for a text the whole scene shares; callers test for that and fall back to the inputs
// themselves.
std::string SceneSurface::*SurfaceField(std::string PassInputs::*text) {
    for (const SurfaceText& t : kSurfaceTexts)
        if (t.inputs == text) return t.surface;
    return nullptr;
}

} // namespace

// Surface 0 lives in inputs_ itself and surface i in more[i - 1]: with selected_ 2, RovX is read
// from more[1].
const std::string& InputModel::Text(std::string PassInputs::*text) const {
    if (selected_ > 0)
        if (std::string SceneSurface::*field = SurfaceField(text))
            return inputs_.more[selected_ - 1].*field;
    return inputs_.*text;
}

std::string& InputModel::Held(std::string PassInputs::*text) {
    if (selected_ > 0)
        if (std::string SceneSurface::*field = SurfaceField(text))
            return inputs_.more[selected_ - 1].*field;
    return inputs_.*text;
}

bool InputModel::SetText(std::string PassInputs::*text, const std::string& value, Step step) {
    std::string& held = Held(text);
    const bool changed = held != value;
    if (changed) {
        held = value;
        emit TextChanged(IndexOf(text));
    }
    // Ends the step even when the text is the same, since earlier calls may have changed it with
    // Step::Continues.
    if (step == Step::Ends) EndStep();
    return changed;
}

void InputModel::SetInputs(const PassInputs& inputs, Step step) {
    // The texts as seen through the old selection, copied because the assignment below overwrites
    // them.
    std::array<std::string, kPassInputCount> shown;
    for (std::size_t i = 0; i < kPassInputCount; ++i)
        shown[i] = Text(kPassInputs[i].text);
    const bool scene = inputs_.look != inputs.look || inputs_.more != inputs.more;
    // The settings are told by SetSettings.
    const DrawSettings settings = inputs_.settings;
    inputs_ = inputs;
    // The old settings go back in so that SetSettings at the end still finds the difference and
    // emits SettingsChanged.
    inputs_.settings = settings;
    // The new scene may have fewer surfaces: with selected_ 3 and two surfaces left, the selection
    // falls to 1.
    const std::size_t selected = std::min(selected_, inputs_.SurfaceCount() - 1);
    const bool reselected = selected != selected_;
    selected_ = selected;
    // Compares what is shown, so a text also counts as changed when only the selection moved.
    for (std::size_t i = 0; i < kPassInputCount; ++i)
        if (Text(kPassInputs[i].text) != shown[i]) emit TextChanged(static_cast<int>(i));
    if (scene) emit SceneChanged();
    if (reselected) emit SelectionChanged();
    // Comes last, so that a step ends with all the new inputs in place.
    SetSettings(inputs.settings, step);
}

void InputModel::SetSettings(const DrawSettings& settings, Step step) {
    if (inputs_.settings != settings) {
        inputs_.settings = settings;
        emit SettingsChanged();
    }
    if (step == Step::Ends) EndStep();
}

void InputModel::Select(std::size_t i) {
    i = std::min(i, inputs_.SurfaceCount() - 1);
    if (i == selected_) return;
    // Only the texts a surface has of its own can look different after the selection moves.
    std::array<std::string, std::size(kSurfaceTexts)> shown;
    for (std::size_t t = 0; t < shown.size(); ++t)
        shown[t] = Text(kSurfaceTexts[t].inputs);
    selected_ = i;
    for (std::size_t t = 0; t < shown.size(); ++t)
        if (Text(kSurfaceTexts[t].inputs) != shown[t])
            emit TextChanged(IndexOf(kSurfaceTexts[t].inputs));
    emit SelectionChanged();
}

MeshDensity InputModel::SelectedMesh() const {
    return selected_ == 0 ? inputs_.settings.mesh : inputs_.more[selected_ - 1].mesh;
}

void InputModel::SetSelectedMesh(MeshDensity mesh, Step step) {
    // The first surface's mesh is part of the settings, so its change is told by SettingsChanged;
    // that of any other surface by SceneChanged.
    if (selected_ == 0) {
        DrawSettings settings = inputs_.settings;
        settings.mesh = mesh;
        SetSettings(settings, step);
        return;
    }
    MeshDensity& held = inputs_.more[selected_ - 1].mesh;
    if (held != mesh) {
        held = mesh;
        emit SceneChanged();
    }
    if (step == Step::Ends) EndStep();
}
