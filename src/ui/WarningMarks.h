// Marks on the control panel's edits for inputs that a pass draws, but not
// as the user may expect: the eye at distance 0, s limits in reverse order, a
// picture window of no width or height. The renderer warns of the same
// inputs. The marks are updated as the user types and only inform: Start
// draws as before.
#pragma once

#include "view/PassInputs.h"

#include <functional>

class InputMarks;
class InputModel;
class QLineEdit;
class QWidget;

// Marks the edit of each input named by InputWarnings for the model's texts
// (with the selected surface's formulas and limits) and the view window's size, now and whenever a
// text changes. editOf gives the edit of an input, or null.
void WatchInputWarnings(InputMarks& marks, InputModel& model, QWidget& view,
                        std::function<QLineEdit*(const PassInput&)> editOf);
