// The module's side of the GUI interface: the reference count comes from
// CACFUnknown.
#pragma once

#include "AAX_IACFEffectGUI.h"

class AAX_IEffectGUI : public AAX_IACFEffectGUI, public CACFUnknown
{
public:
    AAX_Result QueryInterface(AAX_CTypeID iid, void** object) override;
    std::uint32_t AddRef() override { return InternalAddRef(); }
    std::uint32_t Release() override { return InternalRelease(); }
};
