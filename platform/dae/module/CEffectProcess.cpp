/*
 * Adds audio buffers, a side chain and bypass to a process. The connection setters record buffers
 * by index, and RenderAudio calls ProcessBuffer with the bypass state and adds the frames it
 * reports to a running total.
 */
#include "CEffectProcess.h"

#include "CPluginControl.h"

CEffectProcess::CEffectProcess() = default;

CEffectProcess::~CEffectProcess() = default;

void CEffectProcess::EffectInit() {}

static bool ValidConnection(int32_t index) { return index >= 0 && index < kDAEMaxConnections; }

int32_t CEffectProcess::SetInputConnection(int32_t index, float* buffer, int32_t frameCount)
{
    if (!ValidConnection(index))
        return kDAEBadParameter;
    // A null buffer is accepted and marks the connection as absent, so the entry and its present
    // flag have to change together.
    fInputs[index] = SConnection{buffer, frameCount};
    fInputPresent[index] = buffer != nullptr;
    return kDAENoError;
}

int32_t CEffectProcess::SetOutputConnection(int32_t index, float* buffer, int32_t frameCount)
{
    if (!ValidConnection(index))
        return kDAEBadParameter;
    fOutputs[index] = SConnection{buffer, frameCount};
    fOutputPresent[index] = buffer != nullptr;
    return kDAENoError;
}

void CEffectProcess::ClearConnections()
{
    for (int i = 0; i < kDAEMaxConnections; ++i) {
        fInputs[i] = SConnection{nullptr, 0};
        fOutputs[i] = SConnection{nullptr, 0};
        fInputPresent[i] = false;
        fOutputPresent[i] = false;
    }
}

// A negative index disconnects the side chain; 0 or above connects it.
void CEffectProcess::ConnectSideChain(int32_t index)
{
    fSideChainIndex = index;
    SetSideChainConnected(index >= 0);
}

void CEffectProcess::SetSideChainConnected(bool connected) { fSideChainConnected.store(connected); }

void CEffectProcess::DefineMasterBypassControl(int32_t controlNumber) { fMasterBypassControl = controlNumber; }

// GetControl gives null for a number no control has, and the process then counts as not bypassed.
// A value above 0 means bypassed, the same rule CPluginControl_OnOff uses for its text.
bool CEffectProcess::IsBypassed() const
{
    const CPluginControl* control = GetControl(fMasterBypassControl);
    return control != nullptr && control->GetValue() > 0;
}

int32_t CEffectProcess::RenderAudio()
{
    const int32_t frames = ProcessBuffer(IsBypassed());
    fRenderedFrames += frames;
    return frames;
}

int64_t CEffectProcess::GetRenderedFrames() const { return fRenderedFrames; }

void CEffectProcess::SetInhibitIdle(int32_t value) { fInhibitIdle.store(value); }
