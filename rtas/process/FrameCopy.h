// Copies of a few dozen to a few thousand frames between the host's
// channels, the core buffers and the bypass rings, two channels at a time.
// A chunk is often a quantum of only 32 frames, where the C library's copy
// spends more instructions choosing its way than moving the samples; SSE2
// moves four frames per instruction.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rtas {

// destination1[n] = source1[n], then destination2[n] = source2[n], for n in
// [0, frames), with the result of doing so frame by frame in that order
// whatever the four buffers share: a destination that is also the other
// channel's source hands on what was just written there, and one
// destination for both ends up holding the second channel.
inline void CopyFramePair(float* destination1, const float* source1, float* destination2, const float* source2,
                          std::int32_t frames)
{
    std::int32_t n = 0;
#if defined(__SSE2__)
    for (; n + 8 <= frames; n += 8) {
        const __m128 first1 = _mm_loadu_ps(source1 + n);
        const __m128 second1 = _mm_loadu_ps(source1 + n + 4);
        _mm_storeu_ps(destination1 + n, first1);
        _mm_storeu_ps(destination1 + n + 4, second1);
        const __m128 first2 = _mm_loadu_ps(source2 + n);
        const __m128 second2 = _mm_loadu_ps(source2 + n + 4);
        _mm_storeu_ps(destination2 + n, first2);
        _mm_storeu_ps(destination2 + n + 4, second2);
    }
#endif
    for (; n < frames; ++n) {
        destination1[n] = source1[n];
        destination2[n] = source2[n];
    }
}

} // namespace rtas
