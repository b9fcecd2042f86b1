// The core buffers around one core call, shared by the real-time and the
// offline render: block copies only, nothing allocated.
#include "CWrapperProcess.h"

#include <algorithm>

#include "FrameCopy.h"
#include "RenderChannels.h"

void CWrapperProcess::FillCoreInputs(const rtas::RenderChannels& host, int32_t first, int32_t count)
{
    rtas::CopyFrames(inputBufferLeft.get(), host.input1 + first, count);
    rtas::CopyFrames(inputBufferRight.get(), host.input2 + first, count);
    if (host.sideChain != nullptr) {
        rtas::CopyFrames(sideChainBuffer.get(), host.sideChain + first, count);
        silentSideChainFrames = 0;
    } else if (silentSideChainFrames < count) {
        std::fill(sideChainBuffer.get() + silentSideChainFrames, sideChainBuffer.get() + count, 0.0f);
        silentSideChainFrames = count;
    }
}

bool CWrapperProcess::RunCore(int32_t count)
{
    // The side-chain buffer is the core's third and its fourth input.
    float* coreInputs[4] = {inputBufferLeft.get(), inputBufferRight.get(), sideChainBuffer.get(),
                            sideChainBuffer.get()};
    float* coreOutputs[2] = {outputBufferLeft.get(), outputBufferRight.get()};
    return wrapper->ProcessCore(coreInputs, coreOutputs, count);
}

void CWrapperProcess::CopyCoreOutputs(const rtas::RenderChannels& host, int32_t first, int32_t count)
{
    rtas::CopyFrames(host.output1 + first, outputBufferLeft.get(), count);
    rtas::CopyFrames(host.output2 + first, outputBufferRight.get(), count);
}
