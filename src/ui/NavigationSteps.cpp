/*
 * Turns, zooms and resets the view by reading number texts from the input model, computing in
 * doubles and writing formatted texts back. The reads and arithmetic that can raise FloatFault
 * finish before the first write, so a failed step changes no text. Every write is marked
 * Continues, which leaves the undo step open for the caller to end.
 */
#include "ui/NavigationSteps.h"

#include "core/FloatFault.h"
#include "ui/InputModel.h"
#include "view/NumericInput.h"

#include <cmath>

namespace {

double ReadInput(const InputModel& model, std::string PassInputs::*text) {
    return NumericInputValue(model.Text(text), model.Inputs().settings);
}

} // namespace

// On false, angles may hold the new alfa beside the old beta, because alfa is stored before beta
// is read.
bool ReadViewAngles(const InputModel& model, ViewAngles& angles) {
    try {
        angles.alfa = ReadInput(model, &PassInputs::Alfa);
        angles.beta = ReadInput(model, &PassInputs::Beta);
        return true;
    } catch (const FloatFault&) {
        // An angle beyond the range of a double: nothing to turn from.
        return false;
    }
}

// Both texts are written before the results are combined; joining the two calls directly with ||
// would skip beta whenever alfa had changed.
bool WriteViewAngles(InputModel& model, ViewAngles angles) {
    const bool alfa =
        model.SetText(&PassInputs::Alfa, FormatAngle(angles.alfa), InputModel::Step::Continues);
    const bool beta =
        model.SetText(&PassInputs::Beta, FormatAngle(angles.beta), InputModel::Step::Continues);
    return alfa || beta;
}

bool ZoomInputs(InputModel& model, double column, double row, int width, int height,
                double factor) {
    PictureWindow zoomed;
    try {
        const PictureWindow window{
            ReadInput(model, &PassInputs::X1), ReadInput(model, &PassInputs::X2),
            ReadInput(model, &PassInputs::Y1), ReadInput(model, &PassInputs::Y2)};
        zoomed = ZoomedWindow(window, column, row, width, height, factor);
    } catch (const FloatFault&) {
        // Bounds that cannot be scaled stay as they are.
        return false;
    }
    // The x width of one pixel goes to FormatBound for all three bounds, Y1 included: -2 to 2 over
    // 400 pixels gives 0.01. The absolute value keeps it from being negative when the limits are
    // reversed.
    const double pixel = std::abs(zoomed.x2 - zoomed.x1) / width;
    model.SetText(&PassInputs::X1, FormatBound(zoomed.x1, pixel), InputModel::Step::Continues);
    model.SetText(&PassInputs::X2, FormatBound(zoomed.x2, pixel), InputModel::Step::Continues);
    model.SetText(&PassInputs::Y1, FormatBound(zoomed.y1, pixel), InputModel::Step::Continues);
    return true;
}

bool ScaleDistanceInput(InputModel& model, double factor) {
    double distance = 0.0;
    try {
        distance = CheckedMul(ReadInput(model, &PassInputs::D), factor);
    } catch (const FloatFault&) {
        return false;
    }
    return model.SetText(&PassInputs::D, FormatDistance(distance), InputModel::Step::Continues);
}

// Unlike a zoom, this writes Y2 too; formulas, parameter limits and settings stay as they are.
void HomeInputs(InputModel& model, const PassInputs& home) {
    for (std::string PassInputs::*text :
         {&PassInputs::Alfa, &PassInputs::Beta, &PassInputs::D, &PassInputs::X1, &PassInputs::X2,
          &PassInputs::Y1, &PassInputs::Y2})
        model.SetText(text, home.*text, InputModel::Step::Continues);
}
