// Second-order sections for both channels at once, in double precision (low
// corners at high sample rates need the coefficient resolution that float
// lacks): one SSE2 register holds a stereo frame, the left sample in the low
// lane and the right one in the high lane, and every coefficient is held
// twice so that one multiplication serves both channels.
//
// The recursion is transposed direct form II, written so that the path from
// one output to the next is short:
//   y  = b0 x + s1
//   s1 = (b1 x + s2) - a1 y
//   s2 = b2 x - a2 y
// One section alone still waits on that path every sample; several
// sections in one pass over the samples keep the processor busy with the
// others meanwhile, as many as the registers hold.
#pragma once

#include "biquad.h"

#include <emmintrin.h>

#if !defined(__SSE2__) || !defined(__SSE2_MATH__)
#error "the equaliser computes with SSE2: build 32-bit x86 with -msse2 -mfpmath=sse"
#endif

namespace tarvine {

using StereoFrame = __m128d; // {left, right}

struct alignas(16) StereoSection
{
    StereoFrame b0, b1, b2, a1, a2; // each coefficient in both lanes
    StereoFrame s1, s2;             // the filter memory of both channels
};

void setCoefficients(StereoSection& section, const BiquadCoefficients& c);
void clearMemory(StereoSection& section);

// Runs frames x[0, n) through `count` sections in order.
void runSections(StereoSection* const* sections, int count, StereoFrame* x, int n);

// Runs frames x[0, n), which are frames [offset, offset + n) of a sub-block,
// through one section whose coefficients move in a straight line from
// `from` (before the sub-block) to `to` (its last frame), each frame's from
// its position alone, so that no split of the sub-block changes the result.
void runGliding(StereoSection& section, const BiquadCoefficients& from, const BiquadCoefficients& to, StereoFrame* x,
                int offset, int n, int subBlock);

// A decaying filter would otherwise creep into subnormal numbers, which are
// slow on most processors; anything this small is far below audibility. A
// memory that is no longer finite (a NaN or infinity fed in by a host)
// would silence the band for good, so it starts over instead.
constexpr double kTinyMemory = 1e-25;
constexpr double kHugeMemory = 1e30;

// What lies within [kTinyMemory, kHugeMemory) in magnitude is kept, anything
// else (NaN too) becomes 0.
inline StereoFrame tidied(StereoFrame s)
{
    const StereoFrame magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), s);
    return _mm_and_pd(s, _mm_and_pd(_mm_cmpge_pd(magnitude, _mm_set1_pd(kTinyMemory)),
                                    _mm_cmplt_pd(magnitude, _mm_set1_pd(kHugeMemory))));
}

inline void tidyMemory(StereoSection& section)
{
    section.s1 = tidied(section.s1);
    section.s2 = tidied(section.s2);
}

} // namespace tarvine
