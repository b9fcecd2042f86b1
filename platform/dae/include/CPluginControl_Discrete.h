// A control over the integers minInteger..maxInteger, spread evenly over the
// control values.
#pragma once

#include "CPluginControl.h"

class CPluginControl_Discrete : public CPluginControl {
public:
    CPluginControl_Discrete(int32_t controlNumber, const char* names, int32_t minInteger, int32_t maxInteger,
                            int32_t defaultInteger, bool automatable);

    int32_t GetDefaultValue() const override;
    void SetDefaultValue(int32_t value) override;
    int32_t GetNumSteps() const override;  // maxInteger - minInteger + 1
    // A decimal integer, clamped into minInteger..maxInteger.
    int32_t ConvertStringToValue(const char* text, int32_t* value) const override;
    bool IsKeyValid(char key) const override;
    int32_t GetControlType() const override;
    // The decimal integer of value.
    void GetValueString(char* text, int32_t maxLength, int32_t value) const override;
    ~CPluginControl_Discrete() override;

    // floor(min + (max - min) t + 0.5), t = (value + 2^31) / (2^32 - 1).
    int32_t ConvertControlValueToInt(int32_t value) const;
    // Truncation of (2^32 - 1)(k' - min) / (max - min) - 2^31, k' clamped.
    int32_t ConvertIntToControlValue(int32_t integer) const;
    int32_t GetMinInteger() const { return fMinInteger; }
    int32_t GetMaxInteger() const { return fMaxInteger; }

private:
    int32_t fMinInteger;
    int32_t fMaxInteger;
    int32_t fDefaultValue;
};
