// What the host hands to the module's GetEffectDescriptions: the list of
// effects the module offers and the package they come in.
#pragma once

#include "AAX.h"

#include <cstdint>

class AAX_IEffectDescriptor;

class AAX_ICollection
{
public:
    // The descriptor belongs to the collection; null when it gives none.
    virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
    virtual AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* effect) = 0;
    virtual AAX_Result SetManufacturerName(const char* name) = 0;
    virtual AAX_Result AddPackageName(const char* name) = 0;
    virtual AAX_Result SetPackageVersion(std::uint32_t version) = 0;

protected:
    ~AAX_ICollection() = default;
};
