// The equaliser's parameters as a user knows them: index, and how a real
// setting becomes the normalised value a host sends. Written out here on
// purpose, independent of the library's own tables.
#pragma once

#include <cmath>

namespace eqtest {

enum Param : int
{
    LowCutFreq, LowCutSlope, LowCutOn,
    LowShelfFreq, LowShelfGain, LowShelfOn,
    Peak1Freq, Peak1Gain, Peak1Q, Peak1On,
    Peak2Freq, Peak2Gain, Peak2Q, Peak2On,
    Peak3Freq, Peak3Gain, Peak3Q, Peak3On,
    HighShelfFreq, HighShelfGain, HighShelfOn,
    HighCutFreq, HighCutSlope, HighCutOn,
    OutputGain,
    ParamCount
};

// 20 Hz to 20 kHz, logarithmic.
inline float freqValue(double hz) { return static_cast<float>(std::log(hz / 20.0) / std::log(1000.0)); }
// -18 to +18 dB for the bands, linear.
inline float bandGainValue(double db) { return static_cast<float>((db + 18.0) / 36.0); }
// -24 to +24 dB, linear.
inline float outputGainValue(double db) { return static_cast<float>((db + 24.0) / 48.0); }
// 0.1 to 10, logarithmic.
inline float qValue(double q) { return static_cast<float>(std::log(q / 0.1) / std::log(100.0)); }
// 12, 24, 36 or 48 dB/oct.
inline float slopeValue(int dbPerOctave) { return static_cast<float>(dbPerOctave / 12 - 1) / 3.0f; }
inline float switchValue(bool on) { return on ? 1.0f : 0.0f; }

} // namespace eqtest
