#include "ui/WarningMarks.h"

#include "reports/InputWarnings.h"
#include "ui/InputMarks.h"
#include "ui/InputModel.h"

#include <QWidget>

#include <string>
#include <vector>

void WatchInputWarnings(InputMarks& marks, InputModel& model, QWidget& view,
                        std::function<QLineEdit*(const PassInput&)> editOf) {
    auto update = [&marks, &model, &view, editOf = std::move(editOf)] {
        // The panel completes the top bound itself, so a window of no
        // height is named by the bound that causes it.
        const std::vector<InputWarning> warnings =
            InputWarnings(model.SelectedInputs(), view.width(), view.height(), true);
        for (const PassInput& input : kPassInputs) {
            std::string text;
            for (const InputWarning& warning : warnings)
                if (warning.input == &input) {
                    if (!text.empty()) text += '\n';
                    text += warning.text;
                }
            if (QLineEdit* edit = editOf(input)) marks.SetWarning(edit, text);
        }
    };
    update();
    QObject::connect(&model, &InputModel::TextChanged, &marks, update);
    // Formulas of constants in the inputs read the constants' values.
    QObject::connect(&model, &InputModel::SettingsChanged, &marks, update);
    // The edits show the selected surface's texts.
    QObject::connect(&model, &InputModel::SelectionChanged, &marks, update);
    QObject::connect(&model, &InputModel::SceneChanged, &marks, update);
}
