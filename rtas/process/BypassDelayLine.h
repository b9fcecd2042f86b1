// The dry path of the real-time bypass: the host input of the last 65,536
// frames, read back a fixed number of frames late. Its operations run for
// every chunk of the real-time render and are inline for that reason.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "FrameCopy.h"
#include "ProcessLimits.h"

struct BypassDelayLine {
    std::unique_ptr<float[]> left;
    std::unique_ptr<float[]> right;
    // Both wrap by their width, which is the ring's modulo.
    std::uint16_t writeIndex = 0;
    std::uint16_t readIndex = 0;

    // The next frames of host inputs 1 and 2, from writeIndex on; the
    // indices stay where they are. At most the ring's length.
    void Write(const float* input1, const float* input2, std::int32_t frames)
    {
        const std::int32_t first = FramesBeforeEnd(writeIndex, frames);
        rtas::CopyFramePair(left.get() + writeIndex, input1, right.get() + writeIndex, input2, first);
        rtas::CopyFramePair(left.get(), input1 + first, right.get(), input2 + first, frames - first);
    }

    // The frames from readIndex on, into output 1 and then output 2: a
    // single buffer for both ends up holding the right ring's frames.
    void Read(float* output1, float* output2, std::int32_t frames) const
    {
        const std::int32_t first = FramesBeforeEnd(readIndex, frames);
        rtas::CopyFramePair(output1, left.get() + readIndex, output2, right.get() + readIndex, first);
        rtas::CopyFramePair(output1 + first, left.get(), output2 + first, right.get(), frames - first);
    }

    // Both indices move on together, past the frames written and read.
    void Advance(std::int32_t frames)
    {
        writeIndex = static_cast<std::uint16_t>(writeIndex + frames);
        readIndex = static_cast<std::uint16_t>(readIndex + frames);
    }

private:
    // Of a run of frames from position at, those before the ring's end; the
    // rest continue at its start.
    static std::int32_t FramesBeforeEnd(std::uint16_t at, std::int32_t frames)
    {
        return std::min(frames, rtas::kCoreBufferFrames - at);
    }
};
static_assert(sizeof(std::uint16_t) * 8 == 16, "ring indices wrap at 65,536");
