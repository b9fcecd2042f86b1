// The base of every process the module gives the host: it owns the core host
// wrapper, the host controls, the core buffers and the bypass delay line,
// and carries the core's reports back into the host library.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "BypassDelayLine.h"
#include "CEffectProcessAS.h"
#include "CPluginWrapperInterface.h"
#include "ProcessLimits.h"

namespace rtas {
struct RenderChannels;
}

class CWrapperProcess : public CEffectProcessAS, public CPluginWrapperCallback {
public:
    CWrapperProcess();
    ~CWrapperProcess() override;

    int32_t ProcessBuffer(bool bypassed) override = 0;
    // Frames per core call as the DAE host tells them; 32 when it tells none.
    virtual int32_t GetMaximumRTASQuantum();

    void DoIdle(int32_t argument) override;
    void Idle() override;
    int32_t Redraw(int32_t argument) override;
    int32_t HandleEvent(EventRecord* event) override;
    void GetViewRect(Rect* viewRect) override;
    void SetViewPort(GrafPtr port) override;
    int32_t ApplySampleRate(int32_t sampleRate) override;
    int32_t GetChunk(OSType chunkID, SFicPlugInChunk* chunk) override;
    int32_t SetChunk(OSType chunkID, SFicPlugInChunk* chunk) override;
    int32_t GetDelaySamplesLong(int32_t* samples) override;
    void PushControlToCore(int32_t controlNumber) override;

    void EffectInit() override;

    void CoreIdle() override;
    void OnCoreParameterChanged(int32_t index, float value) override;
    void RefreshAllControls() override;
    void Reserved() override;

    // Read-only views for the module's tests and tools.
    int32_t GetQuantum() const { return quantum; }
    int32_t GetCoreLatency() const { return coreLatency; }
    uint16_t GetBypassWriteIndex() const { return bypassDelay.writeIndex; }
    uint16_t GetBypassReadIndex() const { return bypassDelay.readIndex; }
    int16_t GetInputChannels() const { return inputChannels; }
    bool IsRenderBusy() const { return renderBusy.load() != 0; }

    static constexpr OSType kStateChunkID = DAEFourCC("All ");

protected:
    // Opens the core's editor in the port's native window, or closes it for
    // a null port; a port without a native window opens nothing.
    void AttachEditorToPort(GrafPtr port);

    // What both renders do around a core call, for host frames [first,
    // first + count), count at most the core buffers' length (definitions
    // in CWrapperProcessCoreBuffers.h).
    // Host inputs 1 and 2 into the core's input buffers, and the side chain,
    // or silence without one, into the side-chain buffer.
    void FillCoreInputs(const rtas::RenderChannels& host, int32_t first, int32_t count);
    // One core call over the first count frames; false when the core did not
    // run and its output buffers kept what they held.
    bool RunCore(int32_t count);
    // The core's first output into host output 1, then its second into host
    // output 2: a single host output thus carries the second.
    void CopyCoreOutputs(const rtas::RenderChannels& host, int32_t first, int32_t count);

    std::unique_ptr<float[]> inputBufferLeft;
    std::unique_ptr<float[]> inputBufferRight;
    std::unique_ptr<float[]> outputBufferLeft;
    std::unique_ptr<float[]> outputBufferRight;
    std::unique_ptr<float[]> sideChainBuffer;
    int16_t inputChannels = 0;
    std::unique_ptr<CPluginWrapperInterface> wrapper;
    std::atomic<int32_t> ready{0};
    std::atomic<int32_t> renderBusy{0};
    int32_t quantum = 0;
    int32_t coreLatency = 0;
    BypassDelayLine bypassDelay;

private:
    void BuildControls();
    void AllocateBuffers();
    void WriteCoreValueToControl(int32_t index, float value);

    // Frames at the start of sideChainBuffer known to hold 0.0: silence is
    // written once, not again for every call while no side chain comes.
    int32_t silentSideChainFrames = rtas::kCoreBufferFrames;

    // The block size the host library was told at registration: the room
    // of every record that reaches GetChunk.
    int32_t registeredChunkSize = 0;
};
