// The module's side of the parameters interface: the reference count comes
// from CACFUnknown.
#pragma once

#include "AAX_IACFEffectParameters.h"

class AAX_IEffectParameters : public AAX_IACFEffectParameters, public CACFUnknown
{
public:
    AAX_Result QueryInterface(AAX_CTypeID iid, void** object) override;
    std::uint32_t AddRef() override { return InternalAddRef(); }
    std::uint32_t Release() override { return InternalRelease(); }
};
