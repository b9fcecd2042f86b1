// The core buffers around one core call, shared by the real-time and the
// offline render: block copies only, nothing allocated. Inline, since the
// real-time render runs them for every quantum of frames.
#pragma once

#include <algorithm>

#include "CWrapperProcess.h"
#include "FrameCopy.h"
#include "RenderChannels.h"

inline void CWrapperProcess::FillCoreInputs(const rtas::RenderChannels& host, int32_t first, int32_t count)
{
    rtas::CopyFramePair(inputBufferLeft.get(), host.input1 + first, inputBufferRight.get(), host.input2 + first, count);
    if (host.sideChain != nullptr) {
        std::copy_n(host.sideChain + first, count, sideChainBuffer.get());
        silentSideChainFrames = 0;
    } else if (silentSideChainFrames < count) {
        std::fill(sideChainBuffer.get() + silentSideChainFrames, sideChainBuffer.get() + count, 0.0f);
        silentSideChainFrames = count;
    }
}

inline bool CWrapperProcess::RunCore(int32_t count)
{
    // The side-chain buffer is the core's third and its fourth input.
    float* coreInputs[4] = {inputBufferLeft.get(), inputBufferRight.get(), sideChainBuffer.get(),
                            sideChainBuffer.get()};
    float* coreOutputs[2] = {outputBufferLeft.get(), outputBufferRight.get()};
    return wrapper->ProcessCore(coreInputs, coreOutputs, count);
}

inline void CWrapperProcess::CopyCoreOutputs(const rtas::RenderChannels& host, int32_t first, int32_t count)
{
    rtas::CopyFramePair(host.output1 + first, outputBufferLeft.get(), host.output2 + first, outputBufferRight.get(),
                        count);
}
