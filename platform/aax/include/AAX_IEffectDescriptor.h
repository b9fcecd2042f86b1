// One effect: its names, category, resources, creation procedures and
// components.
#pragma once

#include "AAX_Enums.h"

class AAX_IComponentDescriptor;

class AAX_IEffectDescriptor
{
public:
    // The descriptor belongs to the effect descriptor, also when it is
    // never added.
    virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
    virtual AAX_Result AddComponent(AAX_IComponentDescriptor* component) = 0;
    virtual AAX_Result AddName(const char* name) = 0;
    virtual AAX_Result AddCategory(std::uint32_t category) = 0;
    virtual AAX_Result AddResourceInfo(AAX_EResourceType type, const char* info) = 0;
    virtual AAX_Result AddProcPtr(void* procPtr, AAX_CProcPtrID procID) = 0;

protected:
    ~AAX_IEffectDescriptor() = default;
};
