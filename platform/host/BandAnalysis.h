// Octave-band levels of a signal, from an averaged power spectrum, so that
// two renders can be compared band by band.
#pragma once

#include "WavFile.h"

#include <vector>

namespace tolvarhost {

struct BandLevel
{
    double centre;  // Hz
    double decibels; // level relative to full scale, summed over the band
};

// The octave bands from 31.5 Hz up to the highest below half the rate.
std::vector<BandLevel> octaveBandLevels(const Audio& audio);

} // namespace tolvarhost
