// The properties of one component, set by the module during description.
#pragma once

#include "AAX_Enums.h"

class AAX_IPropertyMap
{
public:
    virtual AAX_CBoolean AddProperty(AAX_EProperty property, AAX_CPropertyValue value) = 0;
    virtual AAX_CBoolean GetProperty(AAX_EProperty property, AAX_CPropertyValue* value) const = 0;

protected:
    ~AAX_IPropertyMap() = default;
};
