/*
 * Renders offline passes through the core and takes up its latency: the first coreLatency input
 * frames of a pass go in with no output reported, and MapInputPosition shifts the host's input
 * positions ahead by as much, so that output lines up with input. BeginOfflinePass arms this state
 * and ProcessBuffer works it off.
 */
#include "CWrapperASPProcess.h"

#include <algorithm>
#include <new>

#include "CWrapperProcessCoreBuffers.h"
#include "FrameCopy.h"
#include "ProcessLimits.h"
#include "RenderChannels.h"

// The base constructor has already set coreLatency here; a core without latency starts with no
// pre-roll.
CWrapperASPProcess::CWrapperASPProcess() : prerollPending(coreLatency > 0), inputOffset(0) {}

CWrapperASPProcess::~CWrapperASPProcess() = default;

CEffectProcess* CreateASPProcess()
{
    return new (std::nothrow) CWrapperASPProcess();
}

void CWrapperASPProcess::SetViewPort(GrafPtr port)
{
    CWrapperProcess::SetViewPort(port);
    AttachEditorToPort(port);
}

void CWrapperASPProcess::RenderThroughCore(const rtas::RenderChannels& host, int32_t first, int32_t count)
{
    FillCoreInputs(host, first, count);
    RunCore(count);
    // Copied whether or not the core ran: what the output buffers hold.
    CopyCoreOutputs(host, first, count);
}

int32_t CWrapperASPProcess::ProcessBuffer(bool bypassed)
{
    renderBusy.store(1);
    if (!wrapper || bypassed) {
        const int32_t passed = PassThroughBuffer();
        renderBusy.store(0);
        return passed;
    }
    const rtas::RenderChannels host = rtas::GatherRenderChannels(*this, inputChannels);

    // Stays 0 for a pre-roll buffer: the core takes frames, but none are reported as rendered.
    int32_t result = 0;
    if (prerollPending) {
        // A latency longer than this buffer is pre-rolled over as many
        // buffers as it takes; the offset grows with what the core has had.
        const int32_t count = std::min({coreLatency - inputOffset, host.frames, rtas::kCoreBufferFrames});
        if (count > 0)
            RenderThroughCore(host, 0, count);
        // With a latency of 1,000 and buffers of 400 frames the counts are 400, 400 and 200; the
        // fourth buffer is the first with a result.
        inputOffset += std::max(count, 0);
        if (inputOffset >= coreLatency)
            prerollPending = false;
    } else {
        // The core buffers hold 65,536 frames: a longer host buffer goes
        // through the core in pieces of at most that length.
        for (int32_t first = 0; first < host.frames; first += rtas::kCoreBufferFrames)
            RenderThroughCore(host, first, std::min(host.frames - first, rtas::kCoreBufferFrames));
        result = std::max(host.frames, 0);
    }

    rtas::ReportRenderedFrames(*this, result);
    renderBusy.store(0);
    return result;
}

int32_t CWrapperASPProcess::PassThroughBuffer()
{
    SConnection* out0 = GetOutputConnection(0);
    SConnection* out1 = GetOutputConnection(1);
    SConnection* in0 = GetInputConnection(0);
    SConnection* in1 = GetInputConnection(1);
    float* output1 = out0->buffer;
    float* output2 = out1 != nullptr ? out1->buffer : output1;
    const float* input1 = in0->buffer;
    const float* input2 = in1 != nullptr ? in1->buffer : input1;
    const int32_t frames = in0->frameCount;
    rtas::CopyFramePair(output1, input1, output2, input2, frames);
    in0->frameCount = 0;
    if (in1 != nullptr)
        in1->frameCount = 0;
    out0->frameCount = frames;
    if (out1 != nullptr)
        out1->frameCount = frames;
    return frames;
}

int32_t CWrapperASPProcess::BeginOfflinePass()
{
    // Without this reset a second pass would find the offset still at coreLatency and skip its
    // pre-roll.
    inputOffset = 0;
    prerollPending = coreLatency > 0;
    return CEffectProcessAS::BeginOfflinePass();
}

int32_t CWrapperASPProcess::MapInputPosition(int16_t connection, int32_t position, int32_t* result)
{
    // Connections count from 1 here. After a pre-roll of 1,000 frames position 5,000 becomes
    // 6,000; for an absent connection the result stays untouched.
    if (GetInputConnection(connection - 1) != nullptr && result != nullptr)
        *result = position + inputOffset;
    return 0;
}
