/*
 * Builds a parameter's values by stepping until the upper limit is passed, with AdvanceSweep
 * judging each step and a null message meaning that all is well.
 */
#include "view/ParameterSweep.h"

#include "core/FloatFault.h"
#include "core/Messages.h"

namespace {

const char* TooSmall(SweepParameter parameter) {
    return parameter == SweepParameter::R ? PassMessage::RStepTooSmall : PassMessage::SStepTooSmall;
}

} // namespace

const char* AdvanceSweep(SweepParameter parameter, double& value, const TParamRange& range,
                         std::size_t taken) {
    const double next = CheckFinite(value + range.Step);
    const bool grows = next > value;
    const bool ends = next > range.Hi;
    value = next;
    if (parameter == SweepParameter::R && !grows)
        return range.Step < 0 ? PassMessage::RLimitsReversed : PassMessage::RStepTooSmall;
    // Passing the limit comes before the checks below, so s from 5 to 1 with step -0.1 ends
    // quietly at 4.9.
    if (ends) return nullptr;
    if (!grows || taken >= kMostSweepValues) return TooSmall(parameter);
    return nullptr;
}

const char* SweepValues(SweepParameter parameter, const TParamRange& range,
                        std::vector<double>& values) {
    values.clear();
    double value = range.Lo;
    do {
        values.push_back(value);
        if (const char* message = AdvanceSweep(parameter, value, range, values.size()))
            return message;
    } while (!(value > range.Hi));
    // From 0 to 1 by 0.5 the loop gives 0, 0.5 and 1, and this adds 1.5.
    values.push_back(value);
    return nullptr;
}

const char* SweepGrid(const TParamRange& r, const TParamRange& s, std::vector<double>& rValues,
                      std::vector<double>& sValues) {
    // When s fails, rValues is left as the caller passed it, not cleared.
    if (const char* message = SweepValues(SweepParameter::S, s, sValues)) return message;
    return SweepValues(SweepParameter::R, r, rValues);
}
