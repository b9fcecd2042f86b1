/*
 * Connects an editor to the host: Initialize takes the controller, the transport and the
 * parameters object from the host's context, and SetViewContainer attaches or detaches the native
 * view. The derived class is called in a fixed order: contents first, then the container, then one
 * update per parameter. The object holds one reference on the parameters object and one on the
 * view container, which the two release helpers give back. The other host calls have plain
 * defaults for a derived class to replace.
 */
#include "AAX_CEffectGUI.h"

#include "HostController.h"

#include <string>

AAX_CEffectGUI::~AAX_CEffectGUI()
{
    // DeleteViewContainer is not called here, since a virtual call from a destructor no longer
    // reaches the derived class.
    ReleaseViewContainer();
    ReleaseEffectParameters();
}

AAX_Result AAX_CEffectGUI::Initialize(IACFUnknown* hostContext)
{
    AAX_IController* controller = AAX_FindController(hostContext);
    if (controller == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    mController = controller;
    mTransport = mController->GetTransport();
    ReleaseEffectParameters();
    if (IACFUnknown* parameters = mController->GetEffectParameters())
    {
        void* found = nullptr;
        if (parameters->QueryInterface(kAAX_IID_EffectParameters, &found) == AAX_SUCCESS && found != nullptr)
        {
            auto* host = static_cast<AAX_IACFEffectParameters*>(found);
            // QueryInterface handed over a reference. It is kept when the cast succeeds; when the
            // cast fails no member would hold it, so it is given back at once.
            mEffectParameters = dynamic_cast<AAX_IEffectParameters*>(host);
            if (mEffectParameters == nullptr)
                host->Release(); // an object of another module: not ours to reach into
        }
    }
    CreateViewContents();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::Uninitialize()
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::NotificationReceived(AAX_CTypeID, const void*, std::uint32_t)
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::SetViewContainer(IACFUnknown* container)
{
    if (container == nullptr)
    {
        // The release comes first, so DeleteViewContainer already finds no container.
        ReleaseViewContainer();
        DeleteViewContainer();
        return AAX_SUCCESS;
    }
    void* found = nullptr;
    // The query comes before the release: a refused object leaves the present container attached,
    // and setting the same container again cannot drop its last reference.
    if (container->QueryInterface(kAAX_IID_ViewContainer, &found) != AAX_SUCCESS || found == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    ReleaseViewContainer();
    mViewContainer = static_cast<AAX_IViewContainer*>(found);
    CreateViewContainer();
    // Updates follow CreateViewContainer so that the controls it builds can take their first
    // values. Without a parameters object this does nothing and the container still counts as set.
    UpdateAllParameters();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::GetViewSize(AAX_Point*) const
{
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectGUI::Draw(AAX_Rect*)
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::TimerWakeup()
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::ParameterUpdated(AAX_CParamID)
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::GetCustomLabel(AAX_CTypeID, AAX_IString*) const
{
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectGUI::SetControlHighlightInfo(AAX_CParamID, AAX_CBoolean, AAX_EHighlightColor)
{
    return AAX_ERROR_UNIMPLEMENTED;
}

namespace {

class ParameterIDText : public AAX_IString
{
public:
    const char* Get() const override { return text_.c_str(); }
    void Set(const char* text) override { text_ = text != nullptr ? text : ""; }

private:
    std::string text_;
};

} // namespace

AAX_Result AAX_CEffectGUI::UpdateAllParameters()
{
    if (mEffectParameters == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    std::int32_t count = 0;
    mEffectParameters->GetNumberOfParameters(&count);
    for (std::int32_t i = 0; i < count; ++i)
    {
        ParameterIDText identifier;
        if (mEffectParameters->GetParameterIDFromIndex(i, &identifier) == AAX_SUCCESS)
            ParameterUpdated(identifier.Get());
    }
    return AAX_SUCCESS;
}

void AAX_CEffectGUI::ReleaseViewContainer()
{
    if (mViewContainer != nullptr)
        mViewContainer->Release();
    // Cleared so that a second call, such as the destructor's after a detach, releases nothing
    // twice.
    mViewContainer = nullptr;
}

void AAX_CEffectGUI::ReleaseEffectParameters()
{
    if (mEffectParameters != nullptr)
        mEffectParameters->Release();
    mEffectParameters = nullptr;
}
