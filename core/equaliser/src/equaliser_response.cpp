#include "equaliser_response.h"

#include "numbers.h"

#include <cmath>
#include <complex>

namespace tarvine {
namespace {

constexpr double kSilentDb = -300.0; // a zero of the response, in dB

} // namespace

EqualiserResponse::EqualiserResponse(const ParameterValues& values, double sampleRate) : sampleRate_(sampleRate)
{
    for (int band = 0; band < kBandCount; ++band) {
        const BandSettings settings = bandSettings(band, values);
        if (!settings.enabled) continue; // an idle band passes the signal untouched
        sectionCount_ += designBand(bandKind(band), settings, sampleRate, &sections_[sectionCount_]);
    }
    outputDb_ = toReal(kOutputGain, values[kOutputGain]);
}

double EqualiserResponse::decibelsAt(double frequency) const
{
    // H(z) = (b0 + b1 / z + b2 / z^2) / (1 + a1 / z + a2 / z^2) on the unit circle.
    const std::complex<double> w = std::polar(1.0, -2.0 * kPi * frequency / sampleRate_);
    const std::complex<double> w2 = w * w;
    double magnitude = 1.0;
    for (int i = 0; i < sectionCount_; ++i) {
        const BiquadCoefficients& c = sections_[i];
        magnitude *= std::abs((c.b0 + c.b1 * w + c.b2 * w2) / (1.0 + c.a1 * w + c.a2 * w2));
    }
    if (!(magnitude > 0.0)) return kSilentDb;
    return 20.0 * std::log10(magnitude) + outputDb_;
}

} // namespace tarvine
