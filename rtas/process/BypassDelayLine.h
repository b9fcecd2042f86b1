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
};
static_assert(sizeof(std::uint16_t) * 8 == 16, "ring indices wrap at 65,536");
