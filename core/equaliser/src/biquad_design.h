// Second-order sections after R. Bristow-Johnson's audio EQ cookbook.
// Every design takes the corner or centre frequency in Hz and the sample
// rate, and keeps the frequency safely below Nyquist.
#pragma once

#include "biquad.h"

namespace tarvine {

// The highest design frequency as a fraction of the sample rate: closer to
// Nyquist the bilinear warping squeezes the curve into nothing.
constexpr double kMaxFrequencyRatio = 0.45;
constexpr double kButterworthQ = 0.70710678118654752;

double designFrequency(double frequency, double sampleRate);

BiquadCoefficients designLowPass(double frequency, double q, double sampleRate);
BiquadCoefficients designHighPass(double frequency, double q, double sampleRate);
BiquadCoefficients designPeaking(double frequency, double gainDb, double q, double sampleRate);
BiquadCoefficients designLowShelf(double frequency, double gainDb, double q, double sampleRate);
BiquadCoefficients designHighShelf(double frequency, double gainDb, double q, double sampleRate);

// Q of section k (0-based) of a Butterworth cascade of `sections` sections,
// i.e. of order 2 * sections.
double butterworthQ(int k, int sections);

} // namespace tarvine
