#include "CWrapperRTASProcess.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "RenderChannels.h"

CWrapperRTASProcess::CWrapperRTASProcess() = default;

CWrapperRTASProcess::~CWrapperRTASProcess() = default;

CEffectProcess* CreateRTASProcess()
{
    return new (std::nothrow) CWrapperRTASProcess();
}

void CWrapperRTASProcess::SetViewPort(GrafPtr port)
{
    std::fprintf(stderr, "CWrapperRTASProcess::SetViewPort\n");
    CWrapperProcess::SetViewPort(port);
    AttachEditorToPort(port);
}

int32_t CWrapperRTASProcess::ProcessBuffer(bool bypassed)
{
    renderBusy.store(1);
    const rtas::RenderChannels host = rtas::GatherRenderChannels(*this, inputChannels);
    float* coreInputs[4] = {inputBufferLeft.get(), inputBufferRight.get(), sideChainBuffer.get(),
                            sideChainBuffer.get()};
    float* coreOutputs[2] = {outputBufferLeft.get(), outputBufferRight.get()};
    float* ringLeft = bypassDelay.left.get();
    float* ringRight = bypassDelay.right.get();

    int32_t chunk = 0;
    int32_t copied = 0;
    for (int32_t n = 0; n < host.frames; ++n) {
        inputBufferLeft[chunk] = host.input1[n];
        inputBufferRight[chunk] = host.input2[n];
        sideChainBuffer[chunk] = host.sideChain != nullptr ? host.sideChain[n] : 0.0f;
        ringLeft[bypassDelay.writeIndex] = host.input1[n];
        ringRight[bypassDelay.writeIndex] = host.input2[n];
        // The dry frame, delayed by the latency: what the host gets while
        // bypassed, and for a block the core did not process (held back by
        // a save walking its programs), so that nothing stale repeats.
        host.output1[n] = ringLeft[bypassDelay.readIndex];
        host.output2[n] = ringRight[bypassDelay.readIndex];
        ++chunk;
        if (chunk == quantum || n == host.frames - 1) {
            const bool processed = wrapper->ProcessCore(coreInputs, coreOutputs, chunk);
            if (processed && !bypassed) {
                std::memcpy(host.output1 + copied, outputBufferLeft.get(), sizeof(float) * chunk);
                std::memcpy(host.output2 + copied, outputBufferRight.get(), sizeof(float) * chunk);
            }
            copied += chunk;
            chunk = 0;
        }
        ++bypassDelay.readIndex;
        ++bypassDelay.writeIndex;
    }

    rtas::ReportRenderedFrames(*this, host.frames);
    renderBusy.store(0);
    return host.frames;
}
