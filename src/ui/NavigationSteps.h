// The steps of turning and zooming by hand, on the input model: each reads
// the texts it needs, computes with ViewNavigation's arithmetic and writes
// the short texts back. Texts that cannot be read (beyond the range of a
// double) leave the inputs as they are.
#pragma once

#include "ui/ViewNavigation.h"
#include "view/PassInputs.h"

class InputModel;

// The angles as the texts give them; false when they cannot be read.
bool ReadViewAngles(const InputModel& model, ViewAngles& angles);
// Writes the angles; true when a text changed.
bool WriteViewAngles(InputModel& model, ViewAngles angles);
// Scales the picture window about the point under pixel (column, row) of a
// width x height picture: the left, right and bottom bounds (the top bound
// is then to be completed). False when the bounds cannot be scaled.
bool ZoomInputs(InputModel& model, double column, double row, int width, int height, double factor);
// Moves the eye nearer (factor below 1) or farther; true when the text changed.
bool ScaleDistanceInput(InputModel& model, double factor);
// The angles, distance and bounds of home: the initial texts, or those of
// the surface file opened last.
void HomeInputs(InputModel& model, const PassInputs& home = PassInputs());
