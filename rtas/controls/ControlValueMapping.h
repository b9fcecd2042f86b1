// The one mapping between a core value (0..1) and a host control value
// (the full int32 range) that the controls and the process share.
#pragma once

#include <cstdint>

namespace rtas {

constexpr double kControlValueSpan = 4294967295.0;  // INT32_MAX - INT32_MIN
constexpr double kControlValueOffset = 2147483648.0; // -INT32_MIN

// Clamped into 0..1 first; NaN gives the lowest control value.
std::int32_t CoreValueToControlValue(double coreValue);
double ControlValueToCoreValue(std::int32_t controlValue);

} // namespace rtas
