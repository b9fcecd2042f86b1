// A two-state control: integers 0 (off) and 1 (on); on is any value above 0.
#pragma once

#include "CPluginControl_Discrete.h"

class CPluginControl_OnOff : public CPluginControl_Discrete {
public:
    // Null state texts stand for the library's "On" and "Off".
    CPluginControl_OnOff(int32_t controlNumber, const char* names, bool defaultOn, bool automatable,
                         const char* onText = nullptr, const char* offText = nullptr);

    int32_t GetControlType() const override;
    void GetValueString(char* text, int32_t maxLength, int32_t value) const override;
    ~CPluginControl_OnOff() override;

private:
    std::string fOnText;
    std::string fOffText;
};
