// Undo and redo of the inputs, a whole step at a time: the inputs as they
// stood at the end of each step the user made (see InputModel::EndStep).
// Changes made since the last step are a step of their own once undone.
#pragma once

#include "view/PassInputs.h"

#include <QObject>

#include <cstddef>
#include <vector>

class InputModel;

class InputHistory : public QObject {
    Q_OBJECT
  public:
    InputHistory(InputModel& model, QObject* parent = nullptr);

    // The inputs as they stand end a step, if they differ from the last.
    void EndStep();
    // Starts afresh from the inputs as they stand, with nothing to undo.
    void Forget();

    bool CanUndo() const;
    bool CanRedo() const { return !redo_.empty(); }
    // Write the inputs of the step before (after) into the model; false when
    // there is none.
    bool Undo();
    bool Redo();

    // Steps kept at most; the oldest go first.
    static constexpr std::size_t kMaxSteps = 1000;

  signals:
    // What can be undone or redone has changed.
    void Changed();

  private:
    void Apply(const PassInputs& inputs);

    InputModel& model_;
    PassInputs settled_; // at the end of the last step
    std::vector<PassInputs> undo_;
    std::vector<PassInputs> redo_;
};
