/*
 * Holds what a module tells its host about itself: names, codes, capabilities and the effect types
 * it offers, plus the sample rate new processes start with. Initialize runs CreateEffectTypes. The
 * types are owned here, while the processes are only listed; they enter and leave the list from
 * CProcess's constructor and destructor.
 */
#include "CEffectGroup.h"

#include <algorithm>

#include "CEffectType.h"
#include "CProcess.h"
#include "DAENameList.h"

CEffectGroup::CEffectGroup() = default;

CEffectGroup::~CEffectGroup()
{
    for (CEffectType* type : fTypes)
        delete type;
}

int32_t CEffectGroup::Initialize()
{
    CreateEffectTypes();
    return kDAENoError;
}

void CEffectGroup::GetProductName(char* name, int32_t maxLength) const
{
    DAENameForLength(fProductNames.c_str(), maxLength, name);
}

void CEffectGroup::GetManufacturerName(char* name, int32_t maxLength) const
{
    DAENameForLength(fManufacturerNames.c_str(), maxLength, name);
}

int32_t CEffectGroup::GetProductNumber() const { return fProductNumber; }

OSType CEffectGroup::GetManufacturerCode() const { return fManufacturerCode; }

int32_t CEffectGroup::GetNumGroupCapabilities() const { return int32_t(fCapabilities.size()); }

int32_t CEffectGroup::GetGroupCapability(int32_t index) const
{
    return index >= 0 && index < int32_t(fCapabilities.size()) ? fCapabilities[size_t(index)] : 0;
}

int32_t CEffectGroup::GetNumEffectTypes() const { return int32_t(fTypes.size()); }

CEffectType* CEffectGroup::GetEffectType(int32_t index) const
{
    return index >= 0 && index < int32_t(fTypes.size()) ? fTypes[size_t(index)] : nullptr;
}

// Processes copy this rate in their constructor, so a new rate set here does not change those
// already built.
void CEffectGroup::SetSampleRate(int32_t sampleRate) { fSampleRate = sampleRate; }

int32_t CEffectGroup::GetSampleRate() const { return fSampleRate; }

void CEffectGroup::ServiceIdle()
{
    // A core may ask for idle time from inside an idle call; one pass at a time.
    if (fInIdle)
        return;
    fInIdle = true;
    // Walks by index and reads size() afresh, so a process that registers during the pass cannot
    // invalidate the loop.
    for (size_t i = 0; i < fProcesses.size(); ++i)
        fProcesses[i]->ProcessPendingMessages();
    fInIdle = false;
}

void CEffectGroup::DefineProductNames(const char* names, int32_t productNumber)
{
    fProductNames = names != nullptr ? names : "";
    fProductNumber = productNumber;
}

void CEffectGroup::DefineManufacturerNames(const char* names, OSType manufacturerCode)
{
    fManufacturerNames = names != nullptr ? names : "";
    fManufacturerCode = manufacturerCode;
}

void CEffectGroup::AddGroupCapability(int32_t code) { fCapabilities.push_back(code); }

// Takes ownership at the call: if the list cannot grow, the type is deleted before the exception
// goes on, so the caller must not delete it. Null is ignored.
void CEffectGroup::AddEffectType(CEffectType* type)
{
    if (type == nullptr)
        return;
    try {
        fTypes.push_back(type);
    } catch (...) {
        delete type;
        throw;
    }
}

void CEffectGroup::RegisterProcess(CProcess* process) { fProcesses.push_back(process); }

void CEffectGroup::UnregisterProcess(CProcess* process)
{
    // std::remove only moves the kept pointers forward; erase then drops the tail. A process that
    // is not listed changes nothing.
    fProcesses.erase(std::remove(fProcesses.begin(), fProcesses.end(), process), fProcesses.end());
}
