/*
 * Ties the flat parameter list to the bands through one table. bandSettings reads a band's row and
 * turns its normalised values into real units, and bandOfParameters inverts the same table at
 * compile time for lookups the other way. A row's position is the band's index, so reordering rows
 * renumbers the bands.
 */
#include "band_layout.h"

#include <array>

namespace tarvine {
namespace {

// Not a valid index, so gain, q and slope must be tested against it before they index the values.
constexpr int kNone = -1;

struct BandLayout
{
    BandKind kind;
    int frequency, gain, q, slope, on;
};

constexpr BandLayout kLayout[kBandCount] = {
    {BandKind::LowCut, kLowCutFreq, kNone, kNone, kLowCutSlope, kLowCutOn},
    {BandKind::LowShelf, kLowShelfFreq, kLowShelfGain, kNone, kNone, kLowShelfOn},
    {BandKind::Peak, kPeak1Freq, kPeak1Gain, kPeak1Q, kNone, kPeak1On},
    {BandKind::Peak, kPeak2Freq, kPeak2Gain, kPeak2Q, kNone, kPeak2On},
    {BandKind::Peak, kPeak3Freq, kPeak3Gain, kPeak3Q, kNone, kPeak3On},
    {BandKind::HighShelf, kHighShelfFreq, kHighShelfGain, kNone, kNone, kHighShelfOn},
    {BandKind::HighCut, kHighCutFreq, kNone, kNone, kHighCutSlope, kHighCutOn},
};

// Parameters that no row names stay at kNoBand. If two rows named the same one, the later row
// would win.
constexpr std::array<int, kParameterCount> bandOfParameters()
{
    std::array<int, kParameterCount> owner{};
    for (int& o : owner) o = kNoBand;
    for (int b = 0; b < kBandCount; ++b) {
        const BandLayout& l = kLayout[b];
        for (int p : {l.frequency, l.gain, l.q, l.slope, l.on})
            if (p != kNone) owner[p] = b;
    }
    return owner;
}
constexpr std::array<int, kParameterCount> kBandOfParameter = bandOfParameters();
static_assert(kBandOfParameter[kOutputGain] == kNoBand, "the output gain belongs to no band");

constexpr double kSlopePerSection = 12.0; // dB per octave

} // namespace

BandKind bandKind(int band)
{
    return kLayout[band].kind;
}

int bandOfParameter(int parameter)
{
    return kBandOfParameter[parameter];
}

BandSettings bandSettings(int band, const ParameterValues& values)
{
    const BandLayout& l = kLayout[band];
    // Fields the band has no parameter for keep their defaults, such as a q of 1.0 for a shelf.
    BandSettings s;
    s.frequency = toReal(l.frequency, values[l.frequency]);
    if (l.gain != kNone) s.gainDb = toReal(l.gain, values[l.gain]);
    if (l.q != kNone) s.q = toReal(l.q, values[l.q]);
    // 48 dB per octave gives 48 / 12 = 4 sections; the cast drops any fraction.
    if (l.slope != kNone) s.sections = static_cast<int>(toReal(l.slope, values[l.slope]) / kSlopePerSection);
    s.enabled = stepOf(l.on, values[l.on]) == 1;
    return s;
}

} // namespace tarvine
