// The host channels one render reads and writes, with the fallbacks both
// renders share.
#pragma once

#include "CEffectProcess.h"

namespace rtas {

struct RenderChannels {
    float* output1;
    float* output2;
    const float* input1;
    const float* input2;
    const float* sideChain; // null: no side chain
    int32_t frames;
};

// Output 2 falls back to output 1; input 2 is used only for a stereo input.
inline RenderChannels GatherRenderChannels(CEffectProcess& process, int16_t inputChannels)
{
    RenderChannels channels{};
    SConnection* out0 = process.GetOutputConnection(0);
    SConnection* out1 = process.GetOutputConnection(1);
    SConnection* in0 = process.GetInputConnection(0);
    SConnection* in1 = process.GetInputConnection(1);
    channels.output1 = out0->buffer;
    channels.output2 = out1 != nullptr ? out1->buffer : out0->buffer;
    channels.input1 = in0->buffer;
    channels.input2 = (in1 != nullptr && inputChannels == 2) ? in1->buffer : in0->buffer;
    const int32_t sideChainIndex = process.GetSideChainConnectionIndex();
    SConnection* side = sideChainIndex != kDAENoSideChain ? process.GetInputConnection(sideChainIndex) : nullptr;
    channels.sideChain = side != nullptr ? side->buffer : nullptr;
    channels.frames = in0->frameCount;
    return channels;
}

// Inputs consumed, outputs carrying produced frames.
inline void ReportRenderedFrames(CEffectProcess& process, int32_t produced)
{
    SConnection* in1 = process.GetInputConnection(1);
    process.GetInputConnection(0)->frameCount = 0;
    if (in1 != nullptr)
        in1->frameCount = 0;
    const int32_t sideChainIndex = process.GetSideChainConnectionIndex();
    if (sideChainIndex != kDAENoSideChain) {
        SConnection* side = process.GetInputConnection(sideChainIndex);
        if (side != nullptr)
            side->frameCount = 0;
    }
    SConnection* out1 = process.GetOutputConnection(1);
    process.GetOutputConnection(0)->frameCount = produced;
    if (out1 != nullptr)
        out1->frameCount = produced;
}

} // namespace rtas
