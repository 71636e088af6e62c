// The fourteen input texts of the control panel as one value: read from its
// edits for a drawing pass or a surface file, and written back into them.
#pragma once

#include "view/PassInputs.h"

#include <string>

class QLineEdit;
class TControl_Panel;

// The edit of the control panel that holds each input text, in the order
// the drawing pass reads them.
struct PanelEdit {
    QLineEdit* TControl_Panel::*edit;
    std::string PassInputs::*text;
};
extern const PanelEdit kPanelEdits[14];

// The texts as they stand in the edits. They go to the engine as UTF-8
// bytes; the formula and number rules accept ASCII only, so any other
// character is rejected there rather than turned into something that passes.
PassInputs ReadPanelInputs(const TControl_Panel& panel);

// Writes all fourteen texts into the edits, the top bound included.
void FillPanelInputs(TControl_Panel& panel, const PassInputs& inputs);
