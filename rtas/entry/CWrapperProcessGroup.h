// The module's process group: the effect's identity and its three types.
#pragma once

#include "CEffectGroup.h"

class CWrapperProcessGroup : public CEffectGroup {
public:
    CWrapperProcessGroup();

    static constexpr const char* kProductNames = "ZRV Tarvine2\nZRVtv\nZTV";
    static constexpr const char* kManufacturerNames = "ZRVtonecraft\nZRV";
    static constexpr OSType kManufacturerCode = DAEFourCC("ZRVt");
    static constexpr OSType kProductCode = DAEFourCC("ZzTV");
    static constexpr OSType kMonoTypeCode = DAEFourCC("ZTVs");
    static constexpr OSType kStereoTypeCode = DAEFourCC("ZTVm");
    static constexpr OSType kAudioSuiteTypeCode = DAEFourCC("ZTVa");

protected:
    void CreateEffectTypes() override;
};

// A new group, or null when the allocation yields none.
CWrapperProcessGroup* CreateProcessGroup();
