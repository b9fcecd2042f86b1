// The identity of the effect as the AAX host sees it.
#pragma once

#include "AAX.h"

#include <cstdint>

namespace AAXClasses {

constexpr const char* kEffectName = "ZRV Tarvine2";
constexpr const char* kManufacturerName = "ZRVtonecraft";
// Reverse domain, "aax" and the product code, quotes included.
constexpr const char* kEffectIdentifier = "\"com.zrvtonecraft.aax.ztv\"";
constexpr std::uint32_t kPackageVersion = 0x00020004;
constexpr const char* kPageTableFile = "ZRV Tarvine2.dpm.xml";

constexpr AAX_CTypeID kManufacturerCode = AAX_FourCC('Z', 'R', 'V', 't');
constexpr AAX_CTypeID kProductCode = AAX_FourCC('Z', 'z', 'T', 'V');

struct Configuration
{
    std::int16_t inputs;
    std::int16_t outputs;
    AAX_CTypeID nativeID;
    AAX_CTypeID audioSuiteID;
};

// The mono one first. 'ZTVm' is the stereo native id and also the mono
// AudioSuite id.
constexpr Configuration kConfigurations[] = {
    {1, 1, AAX_FourCC('Z', 'T', 'V', 's'), AAX_FourCC('Z', 'T', 'V', 'm')},
    {2, 2, AAX_FourCC('Z', 'T', 'V', 'm'), AAX_FourCC('Z', 'T', 'V', 'a')},
};

constexpr std::int32_t kMaxChannels = 8;

} // namespace AAXClasses
