/*
 * Turns a frequency, Q and gain into the coefficients of one second-order section. Each design
 * gets the cosine and alpha of its clamped frequency from angleOf, forms six raw coefficients and
 * passes them to normalise, which divides a0 out. The functions keep no state, so they can be
 * called in any order.
 */
#include "biquad_design.h"

#include <algorithm>
#include <cmath>

namespace tarvine {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMinFrequency = 1.0;

struct Angle
{
    double cosine;
    double alpha; // sin(w0) / (2 Q)
};

Angle angleOf(double frequency, double q, double sampleRate)
{
    // 12000 Hz at a rate of 48000 gives w0 = pi / 2, so the cosine is 0 and alpha is 1 / (2 Q).
    const double w0 = 2.0 * kPi * designFrequency(frequency, sampleRate) / sampleRate;
    return {std::cos(w0), std::sin(w0) / (2.0 * q)};
}

BiquadCoefficients normalise(double b0, double b1, double b2, double a0, double a1, double a2)
{
    const double k = 1.0 / a0;
    return {b0 * k, b1 * k, b2 * k, a1 * k, a2 * k};
}

double shelfAmplitude(double gainDb)
{
    // Dividing by 40 gives the square root of the linear gain, because the designs reach their
    // full gain as a squared. For 12 dB, a is about 1.995 and its square about 3.98.
    return std::pow(10.0, gainDb / 40.0);
}

} // namespace

double designFrequency(double frequency, double sampleRate)
{
    // At 48000 Hz the upper limit is 21600 Hz. The rate must be high enough to keep that limit
    // above kMinFrequency, as std::clamp requires.
    return std::clamp(frequency, kMinFrequency, kMaxFrequencyRatio * sampleRate);
}

BiquadCoefficients designLowPass(double frequency, double q, double sampleRate)
{
    const Angle w = angleOf(frequency, q, sampleRate);
    // This scale makes the gain exactly 1 at 0 Hz.
    const double b = (1.0 - w.cosine) / 2.0;
    return normalise(b, 2.0 * b, b, 1.0 + w.alpha, -2.0 * w.cosine, 1.0 - w.alpha);
}

BiquadCoefficients designHighPass(double frequency, double q, double sampleRate)
{
    const Angle w = angleOf(frequency, q, sampleRate);
    const double b = (1.0 + w.cosine) / 2.0;
    return normalise(b, -2.0 * b, b, 1.0 + w.alpha, -2.0 * w.cosine, 1.0 - w.alpha);
}

BiquadCoefficients designPeaking(double frequency, double gainDb, double q, double sampleRate)
{
    const Angle w = angleOf(frequency, q, sampleRate);
    const double a = shelfAmplitude(gainDb);
    // At 0 dB a is 1 and numerator and denominator agree, so the section is neutral. Negating the
    // gain swaps the two, so a cut undoes an equal boost.
    return normalise(1.0 + w.alpha * a, -2.0 * w.cosine, 1.0 - w.alpha * a, 1.0 + w.alpha / a, -2.0 * w.cosine,
                     1.0 - w.alpha / a);
}

BiquadCoefficients designLowShelf(double frequency, double gainDb, double q, double sampleRate)
{
    const Angle w = angleOf(frequency, q, sampleRate);
    const double a = shelfAmplitude(gainDb);
    const double root = 2.0 * std::sqrt(a) * w.alpha;
    const double c = w.cosine;
    return normalise(a * ((a + 1.0) - (a - 1.0) * c + root), 2.0 * a * ((a - 1.0) - (a + 1.0) * c),
                     a * ((a + 1.0) - (a - 1.0) * c - root), (a + 1.0) + (a - 1.0) * c + root,
                     -2.0 * ((a - 1.0) + (a + 1.0) * c), (a + 1.0) + (a - 1.0) * c - root);
}

BiquadCoefficients designHighShelf(double frequency, double gainDb, double q, double sampleRate)
{
    const Angle w = angleOf(frequency, q, sampleRate);
    const double a = shelfAmplitude(gainDb);
    const double root = 2.0 * std::sqrt(a) * w.alpha;
    const double c = w.cosine;
    // The low shelf mirrored in frequency: the cosine changes sign throughout, and so do the two
    // middle coefficients.
    return normalise(a * ((a + 1.0) + (a - 1.0) * c + root), -2.0 * a * ((a - 1.0) + (a + 1.0) * c),
                     a * ((a + 1.0) + (a - 1.0) * c - root), (a + 1.0) - (a - 1.0) * c + root,
                     2.0 * ((a - 1.0) - (a + 1.0) * c), (a + 1.0) - (a - 1.0) * c - root);
}

double butterworthQ(int k, int sections)
{
    // The poles of an order-2N Butterworth filter pair up at angles
    // (2k + 1) pi / 4N from the real axis.
    const double angle = (2.0 * k + 1.0) * kPi / (4.0 * sections);
    // One section gives 0.7071; two give 0.5412 and 1.3066. k must stay below sections, which
    // keeps the angle under pi / 2 and the cosine above zero.
    return 1.0 / (2.0 * std::cos(angle));
}

} // namespace tarvine
