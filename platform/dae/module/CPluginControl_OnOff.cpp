/*
 * A discrete control over 0..1 that shows words instead of digits. Off converts to INT32_MIN and
 * on to INT32_MAX; the text follows the sign, so 0 reads as off. Null texts fall back to "On" and
 * "Off".
 */
#include "CPluginControl_OnOff.h"

#include "DAEText.h"

CPluginControl_OnOff::CPluginControl_OnOff(int32_t controlNumber, const char* names, bool defaultOn,
                                           bool automatable, const char* onText, const char* offText)
    : CPluginControl_Discrete(controlNumber, names, 0, 1, defaultOn ? 1 : 0, automatable),
      fOnText(onText != nullptr ? onText : "On"),
      fOffText(offText != nullptr ? offText : "Off")
{
}

CPluginControl_OnOff::~CPluginControl_OnOff() = default;

int32_t CPluginControl_OnOff::GetControlType() const { return kControlTypeOnOff; }

void CPluginControl_OnOff::GetValueString(char* text, int32_t maxLength, int32_t value) const
{
    DAECopyCut(text, maxLength, value > 0 ? fOnText.c_str() : fOffText.c_str());
}
