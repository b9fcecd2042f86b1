// The host's view of an instance's GUI object.
#pragma once

#include "AAX_Enums.h"
#include "AAX_IACFUnknown.h"
#include "AAX_IString.h"

#include <cstdint>

struct AAX_Rect
{
    float top = 0.0f;
    float left = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class AAX_IACFEffectGUI : public IACFUnknown
{
public:
    // hostContext answers the controller of this instance, through which
    // the GUI finds the instance's parameters object and transport.
    virtual AAX_Result Initialize(IACFUnknown* hostContext) = 0;
    virtual AAX_Result Uninitialize() = 0;
    virtual AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, std::uint32_t size) = 0;
    // A container that answers AAX_IViewContainer, or null to take it away.
    virtual AAX_Result SetViewContainer(IACFUnknown* container) = 0;
    virtual AAX_Result GetViewSize(AAX_Point* size) const = 0;
    virtual AAX_Result Draw(AAX_Rect* area) = 0;
    virtual AAX_Result TimerWakeup() = 0;
    virtual AAX_Result ParameterUpdated(AAX_CParamID parameterID) = 0;
    virtual AAX_Result GetCustomLabel(AAX_CTypeID selector, AAX_IString* label) const = 0;
    virtual AAX_Result SetControlHighlightInfo(AAX_CParamID parameterID, AAX_CBoolean highlighted,
                                               AAX_EHighlightColor colour) = 0;

protected:
    ~AAX_IACFEffectGUI() = default;
};
