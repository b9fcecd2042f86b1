// The library's effect process: kind, channels, connections, side chain,
// master bypass and the render entry that calls ProcessBuffer.
#pragma once

#include <atomic>

#include "CProcess.h"

class CEffectProcess : public virtual CProcess {
public:
    CEffectProcess();

    virtual ~CEffectProcess();
    // Called once the library has taken kind and channel counts from the
    // effect type, before it would build its own view.
    virtual void EffectInit();
    // The render: frames produced for the current connections.
    virtual int32_t ProcessBuffer(bool bypassed) = 0;

    // Host side: connections (0..47) and the render entry, which hands
    // ProcessBuffer the bypass state (master bypass control value > 0) and
    // adds its result to the running frame count.
    virtual int32_t SetInputConnection(int32_t index, float* buffer, int32_t frameCount);
    virtual int32_t SetOutputConnection(int32_t index, float* buffer, int32_t frameCount);
    virtual void ClearConnections();
    // Marks the side chain connected at an input connection index (or, for
    // a negative index, disconnected).
    virtual void ConnectSideChain(int32_t index);
    virtual int32_t RenderAudio();
    virtual int64_t GetRenderedFrames() const;
    virtual void SetInhibitIdle(int32_t value);
    virtual bool IsBypassed() const;

    int32_t GetProcessType() const { return fProcessType; }  // kDAEProcessKind...
    int32_t GetInhibitIdle() const { return fInhibitIdle.load(); }
    int16_t GetNumInputs() const { return fNumInputs; }
    int16_t GetNumOutputs() const { return fNumOutputs; }
    // The record of connection index, or null when absent or out of 0..47.
    SConnection* GetInputConnection(int32_t index)
    {
        return index >= 0 && index < kDAEMaxConnections && fInputPresent[index] ? &fInputs[index] : nullptr;
    }
    SConnection* GetOutputConnection(int32_t index)
    {
        return index >= 0 && index < kDAEMaxConnections && fOutputPresent[index] ? &fOutputs[index] : nullptr;
    }
    void SetSideChainConnected(bool connected);
    bool IsSideChainConnected() const { return fSideChainConnected.load(); }
    // The input connection of the side chain while it is in use, else -42.
    int32_t GetSideChainConnectionIndex() const
    {
        return fSideChainConnected.load() && fSideChainIndex >= 0 ? fSideChainIndex : kDAENoSideChain;
    }
    // The control whose value is the bypass state.
    void DefineMasterBypassControl(int32_t controlNumber);
    int32_t GetMasterBypassControl() const { return fMasterBypassControl; }

protected:
    void ResetRenderedFrames() { fRenderedFrames = 0; }

private:
    int32_t fProcessType = kDAEProcessKindRTAS;
    std::atomic<int32_t> fInhibitIdle{0};
    int16_t fNumInputs = 0;
    int16_t fNumOutputs = 0;
    int32_t fMasterBypassControl = 0;
    std::atomic<bool> fSideChainConnected{false};
    int32_t fSideChainIndex = -1;
    SConnection fInputs[kDAEMaxConnections] = {};
    SConnection fOutputs[kDAEMaxConnections] = {};
    bool fInputPresent[kDAEMaxConnections] = {};
    bool fOutputPresent[kDAEMaxConnections] = {};
    int64_t fRenderedFrames = 0;

    friend class CEffectType;
};
