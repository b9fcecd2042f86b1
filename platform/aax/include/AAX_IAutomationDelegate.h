// How an instance tells the host that one of its parameters took a new
// value of its own accord (not at the host's request).
#pragma once

#include "AAX.h"

class AAX_IAutomationDelegate
{
public:
    virtual AAX_Result PostCurrentValue(AAX_CParamID parameterID, double normalizedValue) = 0;

protected:
    ~AAX_IAutomationDelegate() = default;
};
