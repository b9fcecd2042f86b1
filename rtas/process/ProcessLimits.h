// Sizes every process shares: the capacity of the core buffers and rings.
#pragma once

#include <cstdint>

namespace rtas {

// Frames each core channel buffer and each bypass ring holds; the 16-bit ring
// indices wrap at exactly this length.
constexpr std::int32_t kCoreBufferFrames = 65536;
// The largest delay the rings reproduce exactly.
constexpr std::int32_t kMaxExactLatency = kCoreBufferFrames - 1;
// Frames per core call when the host tells no usable quantum.
constexpr std::int32_t kFallbackQuantum = 32;
constexpr std::int32_t kFallbackSampleRate = 44100;

// The latency the process compensates for a core's latency: delays beyond
// the rings' reach are held at the longest exact one, and none is negative.
// The host is told this one too, so that its compensation and the module's
// agree.
constexpr std::int32_t CompensatedLatency(std::int32_t coreLatency)
{
    return coreLatency < 0 ? 0 : coreLatency > kMaxExactLatency ? kMaxExactLatency : coreLatency;
}

} // namespace rtas
