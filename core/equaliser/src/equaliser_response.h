// The magnitude response of the whole equaliser at a set of parameter
// values: the very sections the audio path designs for every band that is
// on, and the output gain. What the audio settles to once its glides end.
#pragma once

#include "band.h"
#include "band_layout.h"
#include "parameter_table.h"

#include <array>

namespace tarvine {

class EqualiserResponse
{
public:
    EqualiserResponse(const ParameterValues& values, double sampleRate);

    // Gain in dB at a frequency in Hz, below half the sample rate.
    double decibelsAt(double frequency) const;

private:
    std::array<BiquadCoefficients, kBandCount * kMaxSections> sections_{};
    int sectionCount_ = 0;
    double outputDb_ = 0.0;
    double sampleRate_;
};

} // namespace tarvine
