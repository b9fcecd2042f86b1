#include "CWrapperRTASProcess.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "CWrapperProcessCoreBuffers.h"
#include "ProcessLimits.h"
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
    // A core call at every quantum from the buffer's start; the last one
    // takes what remains, so none spans two host buffers.
    for (int32_t first = 0; first < host.frames;) {
        const int32_t count = std::min(quantum, host.frames - first);
        RenderChunk(host, first, count, bypassed);
        first += count;
    }
    rtas::ReportRenderedFrames(*this, host.frames);
    renderBusy.store(0);
    return host.frames;
}

void CWrapperRTASProcess::RenderChunk(const rtas::RenderChannels& host, int32_t first, int32_t count,
                                      bool bypassed)
{
    FillCoreInputs(host, first, count);
    // Every frame enters the rings, bypassed or not, so that the delayed
    // dry signal is there the moment the bypass switches on. Where the
    // latency is so close to the rings' length that the chunk's own frames
    // would land on delayed frames it has still to give, the dry frames go
    // to the host before the core runs, a piece at a time.
    const bool dryBeforeCore = coreLatency > rtas::kCoreBufferFrames - count;
    if (dryBeforeCore)
        PassDryInPieces(host, first, count);
    else
        bypassDelay.Write(host.input1 + first, host.input2 + first, count);

    // The core runs bypassed too. The host gets the dry frames, delayed by
    // the latency, while bypassed and for a chunk the core did not process
    // (held back by a save walking its programs), so that nothing stale
    // repeats.
    const bool processed = RunCore(count);
    if (processed && !bypassed)
        CopyCoreOutputs(host, first, count);
    else if (!dryBeforeCore)
        bypassDelay.Read(host.output1 + first, host.output2 + first, count);
    if (!dryBeforeCore)
        bypassDelay.Advance(count);
}

void CWrapperRTASProcess::PassDryInPieces(const rtas::RenderChannels& host, int32_t first, int32_t count)
{
    // Within a piece no frame written reaches a position still to be read.
    const int32_t longestPiece = rtas::kCoreBufferFrames - coreLatency;
    for (int32_t done = 0; done < count;) {
        const int32_t piece = std::min(longestPiece, count - done);
        bypassDelay.Write(host.input1 + first + done, host.input2 + first + done, piece);
        bypassDelay.Read(host.output1 + first + done, host.output2 + first + done, piece);
        bypassDelay.Advance(piece);
        done += piece;
    }
}
