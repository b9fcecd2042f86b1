// The GUI object's library base: it keeps the host's controller, the
// instance's parameters object, the view container and the transport, and
// leaves the view itself to the plug-in.
#pragma once

#include "AAX_IController.h"
#include "AAX_IEffectGUI.h"
#include "AAX_IEffectParameters.h"
#include "AAX_ITransport.h"
#include "AAX_IViewContainer.h"

class AAX_CEffectGUI : public AAX_IEffectGUI
{
public:
    AAX_CEffectGUI() = default;
    ~AAX_CEffectGUI() override;

    // Finds controller, parameters object and transport, then runs
    // CreateViewContents. Without a controller: AAX_ERROR_NULL_OBJECT.
    AAX_Result Initialize(IACFUnknown* hostContext) override;
    AAX_Result Uninitialize() override;
    AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, std::uint32_t size) override;
    // With a container: keeps it, then CreateViewContainer and
    // UpdateAllParameters. Without one: drops it, then DeleteViewContainer.
    AAX_Result SetViewContainer(IACFUnknown* container) override;
    AAX_Result GetViewSize(AAX_Point* size) const override;
    AAX_Result Draw(AAX_Rect* area) override;
    AAX_Result TimerWakeup() override;
    AAX_Result ParameterUpdated(AAX_CParamID parameterID) override;
    AAX_Result GetCustomLabel(AAX_CTypeID selector, AAX_IString* label) const override;
    AAX_Result SetControlHighlightInfo(AAX_CParamID parameterID, AAX_CBoolean highlighted,
                                       AAX_EHighlightColor colour) override;

protected:
    virtual void CreateViewContents() = 0;
    virtual void CreateViewContainer() = 0;
    virtual void DeleteViewContainer() = 0;
    // Tells ParameterUpdated about every parameter of the instance.
    virtual AAX_Result UpdateAllParameters();

    AAX_IController* GetController() const { return mController; }
    AAX_IEffectParameters* GetEffectParameters() const { return mEffectParameters; }
    AAX_IViewContainer* GetViewContainer() const { return mViewContainer; }
    AAX_ITransport* Transport() const { return mTransport; }

private:
    void ReleaseViewContainer();
    void ReleaseEffectParameters();

    AAX_IController* mController = nullptr;
    AAX_IEffectParameters* mEffectParameters = nullptr;
    AAX_IViewContainer* mViewContainer = nullptr;
    AAX_ITransport* mTransport = nullptr;
};
