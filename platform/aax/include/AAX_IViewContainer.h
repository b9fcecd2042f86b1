// The host's native view in which a GUI object shows its editor.
#pragma once

#include "AAX_Enums.h"
#include "AAX_IACFUnknown.h"

class AAX_IViewContainer : public IACFUnknown
{
public:
    virtual std::int32_t GetType() = 0; // an AAX_EViewContainer_Type
    virtual void* GetPtr() = 0;         // the native view: an HWND for type 3
    virtual AAX_Result SetViewSize(AAX_Point& size) = 0;

protected:
    ~AAX_IViewContainer() = default;
};
