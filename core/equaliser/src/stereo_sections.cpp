#include "stereo_sections.h"

namespace tarvine {
namespace {

// Sections per pass over the samples: their memories stay in registers and
// the coefficients are read from memory as the instructions go. x86-64 has
// 16 SSE registers (four sections' memories and the work in flight), 32-bit
// x86 has 8 (three sections' memories and two for the work).
#if defined(__x86_64__)
constexpr int kMostSectionsPerPass = 4;
#else
constexpr int kMostSectionsPerPass = 3;
#endif

inline StereoFrame both(double value)
{
    return _mm_set1_pd(value);
}

struct Coefficients
{
    StereoFrame b0, b1, b2, a1, a2;
};

inline StereoFrame step(const Coefficients& c, StereoFrame& s1, StereoFrame& s2, StereoFrame x)
{
    const StereoFrame y = _mm_add_pd(_mm_mul_pd(c.b0, x), s1);
    s1 = _mm_sub_pd(_mm_add_pd(_mm_mul_pd(c.b1, x), s2), _mm_mul_pd(c.a1, y));
    s2 = _mm_sub_pd(_mm_mul_pd(c.b2, x), _mm_mul_pd(c.a2, y));
    return y;
}

inline Coefficients coefficientsOf(const StereoSection& s)
{
    return {s.b0, s.b1, s.b2, s.a1, s.a2};
}

// The loops over the sections are unrolled in full, so that the memories
// become registers rather than an array on the stack.
template <int Count>
void runPass(StereoSection* const* sections, StereoFrame* x, int n)
{
    static_assert(Count <= 4, "the unrolling below covers four sections");
    Coefficients c[Count];
    StereoFrame s1[Count], s2[Count];
#pragma GCC unroll 4
    for (int k = 0; k < Count; ++k) {
        c[k] = coefficientsOf(*sections[k]);
        s1[k] = sections[k]->s1;
        s2[k] = sections[k]->s2;
    }
    for (int i = 0; i < n; ++i) {
        StereoFrame v = x[i];
#pragma GCC unroll 4
        for (int k = 0; k < Count; ++k) v = step(c[k], s1[k], s2[k], v);
        x[i] = v;
    }
#pragma GCC unroll 4
    for (int k = 0; k < Count; ++k) {
        sections[k]->s1 = s1[k];
        sections[k]->s2 = s2[k];
    }
}

} // namespace

void setCoefficients(StereoSection& section, const BiquadCoefficients& c)
{
    section.b0 = both(c.b0);
    section.b1 = both(c.b1);
    section.b2 = both(c.b2);
    section.a1 = both(c.a1);
    section.a2 = both(c.a2);
}

void clearMemory(StereoSection& section)
{
    section.s1 = section.s2 = _mm_setzero_pd();
}

void runSections(StereoSection* const* sections, int count, StereoFrame* x, int n)
{
    while (count > 0) {
        // As few passes as the registers allow, their sizes as even as can be.
        const int passes = (count + kMostSectionsPerPass - 1) / kMostSectionsPerPass;
        const int size = (count + passes - 1) / passes;
        switch (size) {
#if defined(__x86_64__)
        case 4: runPass<4>(sections, x, n); break;
#endif
        case 3: runPass<3>(sections, x, n); break;
        case 2: runPass<2>(sections, x, n); break;
        default: runPass<1>(sections, x, n); break;
        }
        sections += size;
        count -= size;
    }
}

void runGliding(StereoSection& section, const BiquadCoefficients& from, const BiquadCoefficients& to, StereoFrame* x,
                int offset, int n, int subBlock)
{
    const Coefficients start{both(from.b0), both(from.b1), both(from.b2), both(from.a1), both(from.a2)};
    const Coefficients change{both(to.b0 - from.b0), both(to.b1 - from.b1), both(to.b2 - from.b2),
                              both(to.a1 - from.a1), both(to.a2 - from.a2)};
    const Coefficients end = coefficientsOf(section);
    StereoFrame s1 = section.s1, s2 = section.s2;
    for (int i = 0; i < n; ++i) {
        const int position = offset + i + 1;
        if (position == subBlock) {
            x[i] = step(end, s1, s2, x[i]);
            continue;
        }
        const StereoFrame t = both(position / static_cast<double>(subBlock));
        const Coefficients now{_mm_add_pd(start.b0, _mm_mul_pd(change.b0, t)),
                               _mm_add_pd(start.b1, _mm_mul_pd(change.b1, t)),
                               _mm_add_pd(start.b2, _mm_mul_pd(change.b2, t)),
                               _mm_add_pd(start.a1, _mm_mul_pd(change.a1, t)),
                               _mm_add_pd(start.a2, _mm_mul_pd(change.a2, t))};
        x[i] = step(now, s1, s2, x[i]);
    }
    section.s1 = s1;
    section.s2 = s2;
}

} // namespace tarvine
