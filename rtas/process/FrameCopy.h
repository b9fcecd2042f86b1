// Copies of a few dozen to a few thousand frames between the host's
// channels, the core buffers and the bypass rings. A chunk is often only a
// quantum of 32 frames, where the C library's copy spends more time choosing
// its way than moving the samples; SSE2 moves four frames per instruction.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rtas {

// destination[n] = source[n] for n in [0, frames); the two are the same
// buffer or do not overlap.
inline void CopyFrames(float* destination, const float* source, std::int32_t frames)
{
#if defined(__SSE2__)
    std::int32_t n = 0;
    for (; n + 8 <= frames; n += 8) {
        const __m128 low = _mm_loadu_ps(source + n);
        const __m128 high = _mm_loadu_ps(source + n + 4);
        _mm_storeu_ps(destination + n, low);
        _mm_storeu_ps(destination + n + 4, high);
    }
    if (n + 4 <= frames) {
        _mm_storeu_ps(destination + n, _mm_loadu_ps(source + n));
        n += 4;
    }
    // At most three left: no loop, which the compiler would turn back into
    // a call of the library's copy.
    if (n < frames)
        destination[n] = source[n];
    if (n + 1 < frames)
        destination[n + 1] = source[n + 1];
    if (n + 2 < frames)
        destination[n + 2] = source[n + 2];
#else
    if (destination != source && frames > 0)
        std::memcpy(destination, source, sizeof(float) * static_cast<std::size_t>(frames));
#endif
}

} // namespace rtas
