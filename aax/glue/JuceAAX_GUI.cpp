/*
 * Reaches the core's editor only through dispatcher opcodes on an effect record borrowed from the
 * processor. CreateViewContainer first has CreateViewContents fetch that record and then opens the
 * editor in the host's window; DeleteViewContainer closes it. TimerWakeup fetches the record again
 * and either passes on a pending resize or gives the editor idle time. sendToCore dereferences
 * coreEffect unchecked, so its callers test it first.
 */
#include "glue/JuceAAX_GUI.h"

#include "glue/HostBoundary.h"
#include "glue/JuceAAX_Processor.h"
#include "processor/TolvarAudioProcessor.h"

#include <new>

namespace AAXClasses {

JuceAAX_GUI::~JuceAAX_GUI()
{
    if (coreEffect != nullptr)
        sendToCore(effEditClose, nullptr);
}

AAX_IEffectGUI* JuceAAX_GUI::Create()
{
    return new (std::nothrow) GuardedEffectGUI<JuceAAX_GUI>();
}

JuceAAX_Processor* JuceAAX_GUI::parametersObject() const
{
    // Null when there is no parameters object or it is of another class, so callers must test the
    // result.
    return dynamic_cast<JuceAAX_Processor*>(GetEffectParameters());
}

// A record without dispatcher is never called: no editor, no rectangle.
void JuceAAX_GUI::sendToCore(VstInt32 opcode, void* ptr) const
{
    if (coreEffect->dispatcher != nullptr)
        coreEffect->dispatcher(coreEffect, opcode, 0, 0, ptr, 0.0f);
}

void JuceAAX_GUI::CreateViewContents()
{
    if (coreEffect != nullptr)
        return;
    if (JuceAAX_Processor* parameters = parametersObject())
        if (TolvarAudioProcessor* processor = parameters->tolvarProcessor())
            coreEffect = processor->coreEffect;
}

void JuceAAX_GUI::CreateViewContainer()
{
    CreateViewContents();
    AAX_IViewContainer* container = GetViewContainer();
    if (container == nullptr)
        return;
    void* nativeView = container->GetPtr();
    if (nativeView == nullptr)
        return;
    // The editor can only be parented to a Win32 window; other container types open nothing.
    if (container->GetType() == AAX_eViewContainer_Type_HWND && coreEffect != nullptr)
        sendToCore(effEditOpen, nativeView);
}

void JuceAAX_GUI::DeleteViewContainer()
{
    if (coreEffect != nullptr)
        sendToCore(effEditClose, nullptr);
}

AAX_Result JuceAAX_GUI::GetViewSize(AAX_Point* size) const
{
    if (coreEffect == nullptr || size == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    ERect* rect = nullptr;
    sendToCore(effEditGetRect, &rect);
    // A core that gives no rectangle leaves nothing to measure.
    if (rect == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // Edges become extents: left 10 and right 810 give a width of 800.
    size->horz = static_cast<float>(rect->right - rect->left);
    size->vert = static_cast<float>(rect->bottom - rect->top);
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_GUI::Draw(AAX_Rect*)
{
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_GUI::TimerWakeup()
{
    if (JuceAAX_Processor* parameters = parametersObject())
        if (TolvarAudioProcessor* processor = parameters->tolvarProcessor())
        {
            coreEffect = processor->coreEffect;
            if (processor->editorResizePending)
            {
                // Cleared before the work, so a request raised while the container is resizing
                // stays pending for the next wake-up.
                processor->editorResizePending = false;
                AAX_Point size(0.0f, 0.0f);
                GetViewSize(&size);
                if (AAX_IViewContainer* container = GetViewContainer())
                    container->SetViewSize(size);
                // A wake-up that resizes sends no idle; the editor gets it on the next one.
                return AAX_SUCCESS;
            }
        }
    if (coreEffect != nullptr)
        sendToCore(effEditIdle, nullptr);
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_GUI::ParameterUpdated(AAX_CParamID)
{
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_GUI::SetControlHighlightInfo(AAX_CParamID, AAX_CBoolean, AAX_EHighlightColor)
{
    return AAX_ERROR_NULL_OBJECT;
}

} // namespace AAXClasses
