#include "ui/InputHistory.h"

#include "ui/InputModel.h"

InputHistory::InputHistory(InputModel& model, QObject* parent)
    : QObject(parent), model_(model), settled_(model.Inputs()) {
    connect(&model_, &InputModel::StepEnded, this, &InputHistory::EndStep);
    // Typing makes Undo possible before the edit is left.
    connect(&model_, &InputModel::TextChanged, this, &InputHistory::Changed);
    connect(&model_, &InputModel::SettingsChanged, this, &InputHistory::Changed);
    connect(&model_, &InputModel::SceneChanged, this, &InputHistory::Changed);
}

void InputHistory::EndStep() {
    if (model_.Inputs() == settled_) return;
    undo_.push_back(settled_);
    if (undo_.size() > kMaxSteps) undo_.erase(undo_.begin());
    redo_.clear();
    settled_ = model_.Inputs();
    emit Changed();
}

void InputHistory::Forget() {
    settled_ = model_.Inputs();
    undo_.clear();
    redo_.clear();
    emit Changed();
}

bool InputHistory::CanUndo() const {
    return !undo_.empty() || model_.Inputs() != settled_;
}

bool InputHistory::Undo() {
    EndStep();
    if (undo_.empty()) return false;
    redo_.push_back(settled_);
    const PassInputs before = undo_.back();
    undo_.pop_back();
    Apply(before);
    return true;
}

bool InputHistory::Redo() {
    // Changes since the last step would be lost: they end a step, and
    // there is nothing to redo after them.
    EndStep();
    if (redo_.empty()) return false;
    undo_.push_back(settled_);
    const PassInputs after = redo_.back();
    redo_.pop_back();
    Apply(after);
    return true;
}

void InputHistory::Apply(const PassInputs& inputs) {
    settled_ = inputs;
    // The step is the one kept here already.
    model_.SetInputs(inputs, InputModel::Step::Continues);
    emit Changed();
}
