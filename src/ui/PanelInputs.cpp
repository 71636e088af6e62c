/*
 * Copies texts between the panel's edits and a PassInputs by walking one table of member pointer
 * pairs, so reading and filling cannot disagree about which edit holds which text.
 */
#include "ui/PanelInputs.h"

#include "ui/ControlPanel.h"

#include <QLineEdit>

const PanelEdit kPanelEdits[14] = {
    {&TControl_Panel::EditX1, &PassInputs::X1},     {&TControl_Panel::EditX2, &PassInputs::X2},
    {&TControl_Panel::EditY1, &PassInputs::Y1},     {&TControl_Panel::EditY2, &PassInputs::Y2},
    {&TControl_Panel::EditR1, &PassInputs::R1},     {&TControl_Panel::EditR2, &PassInputs::R2},
    {&TControl_Panel::EditS1, &PassInputs::S1},     {&TControl_Panel::EditS2, &PassInputs::S2},
    {&TControl_Panel::EditRovX, &PassInputs::RovX}, {&TControl_Panel::EditRovY, &PassInputs::RovY},
    {&TControl_Panel::EditRovZ, &PassInputs::RovZ}, {&TControl_Panel::EditAlfa, &PassInputs::Alfa},
    {&TControl_Panel::EditBeta, &PassInputs::Beta}, {&TControl_Panel::EditD, &PassInputs::D},
};

PassInputs ReadPanelInputs(const TControl_Panel& panel) {
    // Only the fourteen texts come from the panel; everything else, the settings included, keeps
    // the defaults of a new PassInputs.
    PassInputs inputs;
    for (const PanelEdit& e : kPanelEdits)
        inputs.*e.text = (panel.*e.edit)->text().toUtf8().toStdString();
    return inputs;
}

// QLineEdit::setText emits textChanged when the text differs, but not textEdited.
void FillPanelInputs(TControl_Panel& panel, const PassInputs& inputs) {
    for (const PanelEdit& e : kPanelEdits)
        (panel.*e.edit)->setText(QString::fromStdString(inputs.*e.text));
}
