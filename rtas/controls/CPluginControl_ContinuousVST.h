// A host control for a core parameter that moves freely between 0 and 1.
#pragma once

#include <cstdint>

#include "CPluginControl_Continuous.h"

class CPluginWrapperInterface;

class CPluginControl_ContinuousVST : public CPluginControl_Continuous {
public:
    // Without a wrapper the control keeps the base's defaults.
    CPluginControl_ContinuousVST(std::int32_t controlNumber, const char* name, CPluginWrapperInterface* wrapper);

    std::int32_t GetNumSteps() const override;
    void GetValueString(char* text, std::int32_t maxLength, std::int32_t value) const override;
    ~CPluginControl_ContinuousVST() override;
    std::int32_t ConvertRealToControlValue(double real) const override;
    double ConvertControlValueToReal(std::int32_t value) const override;

private:
    static constexpr std::int32_t kDefaultStepCount = 1000;

    CPluginWrapperInterface* wrapper;
    std::int32_t stepCount = kDefaultStepCount;
};
