// Which arithmetic fault, if any, an operation raises.
#pragma once

#include "core/FloatFault.h"

#include <optional>

template <class Operation> std::optional<FloatFaultKind> FaultOf(Operation&& operation) {
    try {
        operation();
    } catch (const FloatFault& fault) {
        return fault.Kind();
    }
    return std::nullopt;
}
