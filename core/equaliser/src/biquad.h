// One second-order section in transposed direct form II, in double
// precision: low corners at high sample rates need the coefficient
// resolution that float lacks.
#pragma once

#include <initializer_list>

namespace tarvine {

// Normalised so that a0 = 1.
struct BiquadCoefficients
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
};

struct BiquadState
{
    double s1 = 0.0;
    double s2 = 0.0;
};

inline double runBiquad(const BiquadCoefficients& c, BiquadState& st, double x)
{
    const double y = c.b0 * x + st.s1;
    st.s1 = c.b1 * x - c.a1 * y + st.s2;
    st.s2 = c.b2 * x - c.a2 * y;
    return y;
}

// Both channels through the same section at once: two independent
// recursions keep the processor busy while each waits on its own result.
inline void runBiquadBlockStereo(const BiquadCoefficients& c, BiquadState& left, BiquadState& right, double* x0,
                                 double* x1, int n)
{
    double l1 = left.s1, l2 = left.s2, r1 = right.s1, r2 = right.s2;
    for (int i = 0; i < n; ++i) {
        const double a = x0[i], b = x1[i];
        const double ya = c.b0 * a + l1;
        const double yb = c.b0 * b + r1;
        l1 = c.b1 * a - c.a1 * ya + l2;
        r1 = c.b1 * b - c.a1 * yb + r2;
        l2 = c.b2 * a - c.a2 * ya;
        r2 = c.b2 * b - c.a2 * yb;
        x0[i] = ya;
        x1[i] = yb;
    }
    left.s1 = l1;
    left.s2 = l2;
    right.s1 = r1;
    right.s2 = r2;
}

// A decaying filter would otherwise creep into subnormal numbers, which are
// slow on most processors; anything this small is far below audibility. A
// state that is no longer finite (a NaN or infinity fed in by a host) would
// silence the band for good, so it starts over instead.
inline void tidyState(BiquadState& st)
{
    constexpr double kTiny = 1e-25;
    constexpr double kHuge = 1e30;
    for (double* s : {&st.s1, &st.s2}) {
        const double magnitude = *s < 0.0 ? -*s : *s;
        if (magnitude < kTiny || !(magnitude < kHuge)) *s = 0.0;
    }
}

} // namespace tarvine
