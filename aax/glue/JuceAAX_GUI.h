// The GUI object of one instance: it shows no component of its own but
// opens the core's editor in the host's window, turns the host's wake-ups
// into editor idle and hands the core's resize requests to the host.
#pragma once

#include "AAX_CEffectGUI.h"
#include "vst2/vst2.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace AAXClasses {

class JuceAAX_Processor;

class JuceAAX_GUI : public AAX_CEffectGUI
{
public:
    JuceAAX_GUI() = default;
    // Closes the core's editor whenever a core is known.
    ~JuceAAX_GUI() override;

    // The registered creation procedure; null when the object cannot be made.
    static AAX_IEffectGUI* Create();

    // From the core's editor rectangle; -20004 without a core, or when the
    // core gives no rectangle.
    AAX_Result GetViewSize(AAX_Point* size) const override;
    AAX_Result Draw(AAX_Rect* area) override;
    AAX_Result TimerWakeup() override;
    AAX_Result ParameterUpdated(AAX_CParamID parameterID) override;
    // There is no content component to highlight in.
    AAX_Result SetControlHighlightInfo(AAX_CParamID parameterID, AAX_CBoolean highlighted,
                                       AAX_EHighlightColor colour) override;

protected:
    void CreateViewContents() override;
    void CreateViewContainer() override;
    void DeleteViewContainer() override;

private:
    JuceAAX_Processor* parametersObject() const;
    void sendToCore(VstInt32 opcode, void* ptr) const;

    [[maybe_unused]] juce::Component* component = nullptr; // never set: the core draws
    AEffect* coreEffect = nullptr;         // not owned: the processor's core
};

} // namespace AAXClasses
