/*
 * Converts between separate float channels and double frames with SSE2, applying the output gain
 * and flushing near-silence on the way out. Full groups go through vector steps and a remainder
 * one frame at a time, so n need not be a multiple of the group size. Nothing is kept between
 * calls; a glide split over several calls stays continuous through the offset its caller passes.
 */
#include "stereo_frames.h"

namespace tarvine {
namespace {

// A float below this is below kSilence and the other way round: it is
// kSilence rounded to float, and that rounding went up.
constexpr float kFloatSilence = static_cast<float>(kSilence);
static_assert(static_cast<double>(kFloatSilence) >= kSilence, "float and double silence must agree");

// Masking out the sign bit gives the magnitude, and the comparison yields all ones in lanes that
// are too small, which andnot then clears to +0. Lanes are judged separately, and NaN compares
// false, so it passes through.
inline StereoFrame silenced(StereoFrame x)
{
    const StereoFrame magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), x);
    return _mm_andnot_pd(_mm_cmplt_pd(magnitude, _mm_set1_pd(kSilence)), x);
}

inline __m128 silenced(__m128 x)
{
    const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), x);
    return _mm_andnot_ps(_mm_cmplt_ps(magnitude, _mm_set1_ps(kFloatSilence)), x);
}

// Two frames' samples, {l0, r0, l1, r1}, as {l0, l1, r0, r1}.
inline void storePair(StereoFrame a, StereoFrame b, float* left, float* right)
{
    const __m128 lr = _mm_movelh_ps(_mm_cvtpd_ps(a), _mm_cvtpd_ps(b));
    const __m128 channels = _mm_shuffle_ps(lr, lr, _MM_SHUFFLE(3, 1, 2, 0));
    _mm_storel_pi(reinterpret_cast<__m64*>(left), channels);
    _mm_storeh_pi(reinterpret_cast<__m64*>(right), channels);
}

inline void storeOne(StereoFrame a, float* left, float* right)
{
    const __m128 lr = _mm_cvtpd_ps(a);
    _mm_store_ss(left, lr);
    _mm_store_ss(right, _mm_shuffle_ps(lr, lr, _MM_SHUFFLE(1, 1, 1, 1)));
}

// The position counts from 1, so the last frame reaches the target: from 1 to 2 over 4 frames
// gives 1.25, 1.5, 1.75, 2.
inline double glidingGain(double from, double to, int position, int subBlock)
{
    return from + (to - from) * (position / static_cast<double>(subBlock));
}

} // namespace

void loadFrames(const float* left, const float* right, StereoFrame* x, int n)
{
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128 l = _mm_loadu_ps(left + i), r = _mm_loadu_ps(right + i);
        // Interleaves to l0 r0 l1 r1 and l2 r2 l3 r3; the conversion widens just the low two
        // floats, hence movehl for the upper pair.
        const __m128 low = _mm_unpacklo_ps(l, r), high = _mm_unpackhi_ps(l, r);
        x[i] = _mm_cvtps_pd(low);
        x[i + 1] = _mm_cvtps_pd(_mm_movehl_ps(low, low));
        x[i + 2] = _mm_cvtps_pd(high);
        x[i + 3] = _mm_cvtps_pd(_mm_movehl_ps(high, high));
    }
    // _mm_set_pd takes the high lane first, so right precedes left.
    for (; i < n; ++i) x[i] = _mm_set_pd(right[i], left[i]);
}

void storeFrames(const StereoFrame* x, int n, double gain, float* left, float* right)
{
    const StereoFrame g = _mm_set1_pd(gain);
    int i = 0;
    for (; i + 2 <= n; i += 2)
        storePair(silenced(_mm_mul_pd(x[i], g)), silenced(_mm_mul_pd(x[i + 1], g)), left + i, right + i);
    if (i < n) storeOne(silenced(_mm_mul_pd(x[i], g)), left + i, right + i);
}

void storeFramesGliding(const StereoFrame* x, int offset, int n, double from, double to, int subBlock, float* left,
                        float* right)
{
    for (int i = 0; i < n; ++i) {
        const StereoFrame g = _mm_set1_pd(glidingGain(from, to, offset + i + 1, subBlock));
        storeOne(silenced(_mm_mul_pd(x[i], g)), left + i, right + i);
    }
}

void passFrames(const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n)
{
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        // Both inputs are loaded before either store, so processing in place works.
        const __m128 l = silenced(_mm_loadu_ps(inLeft + i)), r = silenced(_mm_loadu_ps(inRight + i));
        _mm_storeu_ps(outLeft + i, l);
        _mm_storeu_ps(outRight + i, r);
    }
    for (; i < n; ++i) {
        const __m128 l = silenced(_mm_load_ss(inLeft + i)), r = silenced(_mm_load_ss(inRight + i));
        _mm_store_ss(outLeft + i, l);
        _mm_store_ss(outRight + i, r);
    }
}

} // namespace tarvine
