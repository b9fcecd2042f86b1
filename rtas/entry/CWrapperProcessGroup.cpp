/*
 * Describes the effect to the host library: the group's constructor sets its names, codes and
 * capability, and CreateEffectTypes turns each row of a constant table into an effect type. A row
 * decides the type's class, channel formats and the function that creates its processes. The
 * module's entry gets the group from CreateProcessGroup and initialises it afterwards.
 */
#include "CWrapperProcessGroup.h"

#include <memory>
#include <new>

#include "CEffectType.h"
#include "CWrapperASPProcess.h"
#include "CWrapperRTASProcess.h"

namespace {

constexpr int32_t kProductNumber = 1;
constexpr int32_t kGroupCapability = 14;
constexpr int32_t kTypeVersion = 1;
constexpr int32_t kTypeAttribute = 6;
constexpr int32_t kStemFormatArgument = 0;
constexpr int kMaxTypeCapabilities = 2;

enum class TypeClass { RealTime, AudioSuite };

struct EffectTypeRow {
    TypeClass typeClass;
    OSType typeCode;
    // Both slots are added for each type, so a row that filled only one would also pass a 0 to
    // AddCapability.
    int32_t capabilities[kMaxTypeCapabilities];
    int32_t inputFormat;
    int32_t outputFormat;
    DAECreateProcessProc factory;
};

// The class and the factory are separate columns and must agree: real-time rows use
// CreateRTASProcess, the AudioSuite row CreateASPProcess. The conformance tests number the types
// 0, 1 and 2 in this same order.
const EffectTypeRow kEffectTypes[] = {
    {TypeClass::RealTime, CWrapperProcessGroup::kMonoTypeCode, {8, 48}, kDAEStemFormatMono, kDAEStemFormatMono,
     CreateRTASProcess},
    {TypeClass::RealTime, CWrapperProcessGroup::kStereoTypeCode, {8, 48}, kDAEStemFormatStereo,
     kDAEStemFormatStereo, CreateRTASProcess},
    {TypeClass::AudioSuite, CWrapperProcessGroup::kAudioSuiteTypeCode, {8, 2}, kDAEStemFormatMono,
     kDAEStemFormatMono, CreateASPProcess},
};

std::unique_ptr<CEffectType> NewEffectType(const EffectTypeRow& row)
{
    if (row.typeClass == TypeClass::RealTime)
        return std::unique_ptr<CEffectType>(
            new CEffectTypeRTAS(row.typeCode, CWrapperProcessGroup::kProductCode, kTypeVersion));
    return std::unique_ptr<CEffectType>(
        new CEffectTypeAS(row.typeCode, CWrapperProcessGroup::kProductCode, kTypeVersion));
}

} // namespace

CWrapperProcessGroup::CWrapperProcessGroup()
{
    DefineProductNames(kProductNames, kProductNumber);
    DefineManufacturerNames(kManufacturerNames, kManufacturerCode);
    AddGroupCapability(kGroupCapability);
}

void CWrapperProcessGroup::CreateEffectTypes()
{
    for (const EffectTypeRow& row : kEffectTypes) {
        // Held by a smart pointer while it is being set up, so an exception from one of the calls
        // below frees the type.
        std::unique_ptr<CEffectType> type = NewEffectType(row);
        type->DefineTypeNames(kProductNames);
        for (int32_t capability : row.capabilities)
            type->AddCapability(capability);
        type->SetTypeAttribute(kTypeAttribute);
        type->DefineStemFormats(row.inputFormat, row.outputFormat, kStemFormatArgument);
        type->DefineCreateProcess(row.factory);
        // The group owns the type from the call on, also when adding fails.
        AddEffectType(type.release());
    }
}

// Only a failed allocation gives null, which NewPlugIn reports as an error code. An exception from
// the constructor still passes through and is caught there.
CWrapperProcessGroup* CreateProcessGroup()
{
    return new (std::nothrow) CWrapperProcessGroup();
}
