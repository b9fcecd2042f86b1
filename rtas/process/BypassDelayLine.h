// The dry path of the real-time bypass: the host input of the last 65,536
// frames, read back a fixed number of frames late.
#pragma once

#include <cstdint>
#include <memory>

struct BypassDelayLine {
    std::unique_ptr<float[]> left;
    std::unique_ptr<float[]> right;
    // Both wrap by their width, which is the ring's modulo.
    std::uint16_t writeIndex = 0;
    std::uint16_t readIndex = 0;

    // The next frames of host inputs 1 and 2, from writeIndex on; the
    // indices stay where they are. At most the ring's length.
    void Write(const float* input1, const float* input2, std::int32_t frames);
    // The frames from readIndex on, into output 1 and then output 2: a
    // single buffer for both ends up holding the right ring's frames.
    void Read(float* output1, float* output2, std::int32_t frames) const;
    // Both indices move on together, past the frames written and read.
    void Advance(std::int32_t frames);
};
static_assert(sizeof(std::uint16_t) * 8 == 16, "ring indices wrap at 65,536");
