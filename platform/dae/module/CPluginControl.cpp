/*
 * Supplies a control's number, its name and default answers that subclasses can replace. The names
 * form a newline-separated list, from which GetNameOfLength takes the first that fits or cuts the
 * last.
 */
#include "CPluginControl.h"

#include "DAENameList.h"

CPluginControl::CPluginControl(int32_t controlNumber, const char* names)
    : fControlNumber(controlNumber), fNames(names != nullptr ? names : "")
{
}

CPluginControl::~CPluginControl() = default;

int32_t CPluginControl::GetControlNumber() const { return fControlNumber; }

void CPluginControl::GetNameOfLength(char* name, int32_t maxLength) const
{
    DAENameForLength(fNames.c_str(), maxLength, name);
}

int32_t CPluginControl::GetOrientation() const { return 0; }

int32_t CPluginControl::GetControlType() const { return 0; }

bool CPluginControl::IsVisible() const { return true; }

bool CPluginControl::IsAutomatable() const { return fAutomatable; }
