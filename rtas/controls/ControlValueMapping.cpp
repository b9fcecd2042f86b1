#include "ControlValueMapping.h"

#include <cmath>

namespace rtas {

std::int32_t CoreValueToControlValue(double coreValue)
{
    // The negated test also sends NaN to the bottom end.
    if (!(coreValue > 0.0))
        return INT32_MIN;
    if (coreValue > 1.0)
        coreValue = 1.0;
    const double t = (coreValue - 0.0) / (1.0 - 0.0);
    return static_cast<std::int32_t>(std::floor(kControlValueSpan * t - kControlValueOffset + 0.5));
}

double ControlValueToCoreValue(std::int32_t controlValue)
{
    const double t = (static_cast<double>(controlValue) + kControlValueOffset) / kControlValueSpan;
    return 0.0 + (1.0 - 0.0) * t;
}

} // namespace rtas
