// The library entries that turn host calls into wrapper calls, and the
// wrapper's reports that come back into the library.
#include "CWrapperProcess.h"

#include "CEffectGroup.h"
#include "ControlNumbers.h"
#include "ControlValueMapping.h"
#include "DAEModule.h"
#include "ProcessLimits.h"

namespace {

// Raised for the length of one write of core values into host controls.
class UpdatingFromCore {
public:
    UpdatingFromCore() { updatingControlsFromCore.store(1); }
    ~UpdatingFromCore() { updatingControlsFromCore.store(0); }
    UpdatingFromCore(const UpdatingFromCore&) = delete;
    UpdatingFromCore& operator=(const UpdatingFromCore&) = delete;
};

} // namespace

void CWrapperProcess::DoIdle(int32_t argument)
{
    CProcess::DoIdle(argument);
    if (GetProcessType() == kDAEProcessKindAudioSuite && GetInhibitIdle() != 0)
        return;
    if (wrapper)
        wrapper->Idle();
}

void CWrapperProcess::Idle()
{
    CProcess::Idle();
    if (wrapper)
        wrapper->Idle();
}

int32_t CWrapperProcess::Redraw(int32_t)
{
    if (wrapper)
        wrapper->Redraw();
    return 0;
}

int32_t CWrapperProcess::HandleEvent(EventRecord* event)
{
    if (event != nullptr && event->what == kDAEMouseDownEvent && wrapper)
        wrapper->MouseDown(event->whereH, event->whereV);
    return 0;
}

int32_t CWrapperProcess::ApplySampleRate(int32_t sampleRate)
{
    CProcess::ApplySampleRate(sampleRate);
    if (!wrapper)
        return 0;
    wrapper->Suspend();
    wrapper->SetSampleRate(static_cast<float>(sampleRate == 0 ? rtas::kFallbackSampleRate : sampleRate));
    wrapper->Resume();
    return 0;
}

int32_t CWrapperProcess::GetDelaySamplesLong(int32_t* samples)
{
    if (!wrapper) {
        *samples = 0;
        return 1;
    }
    // Asked afresh, as the core may change it, and held as the renders hold it.
    *samples = rtas::CompensatedLatency(wrapper->GetLatency());
    return 0;
}

void CWrapperProcess::PushControlToCore(int32_t controlNumber)
{
    if (controlNumber < rtas::kFirstCoreControl || !wrapper)
        return;
    int32_t value = 0;
    GetControlValue(controlNumber, &value);
    wrapper->SetParameter(controlNumber - rtas::kFirstCoreControl,
                          static_cast<float>(rtas::ControlValueToCoreValue(value)));
}

void CWrapperProcess::EffectInit()
{
    // The core's editor is the only view.
    CProcess::SetBuiltInViewSuppressed(true);
    inputChannels = GetNumInputs();
    SetSideChainConnected(false);
}

void CWrapperProcess::CoreIdle()
{
    if (gProcessGroup != nullptr)
        gProcessGroup->ServiceIdle();
}

void CWrapperProcess::WriteCoreValueToControl(int32_t index, float value)
{
    SetControlValue(index + rtas::kFirstCoreControl, rtas::CoreValueToControlValue(value));
}

void CWrapperProcess::OnCoreParameterChanged(int32_t index, float value)
{
    UpdatingFromCore updating;
    if (ready.load() == 0 || !wrapper)
        return;
    if (index < 0 || index >= wrapper->GetNumParams())
        return;
    WriteCoreValueToControl(index, value);
}

void CWrapperProcess::RefreshAllControls()
{
    UpdatingFromCore updating;
    if (ready.load() == 0 || !wrapper)
        return;
    const int32_t numParams = wrapper->GetNumParams();
    for (int32_t i = 0; i < numParams; ++i)
        WriteCoreValueToControl(i, wrapper->GetParameter(i));
}

void CWrapperProcess::Reserved()
{
    // Nothing reports through this slot.
}
