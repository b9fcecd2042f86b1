#include "filter_chain.h"

#include <algorithm>
#include <cmath>

namespace tarvine {
namespace {

constexpr double kGlideSeconds = 0.008; // time constant of each glide stage
constexpr double kFadeSeconds = 0.015;  // a cut's fade in or out
constexpr double kOutputEpsilonDb = 1e-5;
constexpr double kSilence = 1e-30;      // output below this is written as 0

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

constexpr std::array<int, kParameterCount> bandOfParameters()
{
    std::array<int, kParameterCount> owner{};
    for (int& o : owner) o = kNone;
    for (int b = 0; b < kBandCount; ++b) {
        const BandLayout& l = kLayout[b];
        for (int p : {l.frequency, l.gain, l.q, l.slope, l.on})
            if (p != kNone) owner[p] = b;
    }
    return owner;
}
constexpr std::array<int, kParameterCount> kBandOfParameter = bandOfParameters();
static_assert(kBandOfParameter[kOutputGain] == kNone, "the output gain belongs to no band");

constexpr double kSlopePerSection = 12.0; // dB per octave

double linearGain(double db)
{
    return std::pow(10.0, db / 20.0);
}

} // namespace

FilterChain::FilterChain()
    : bands_{Band(kLayout[0].kind), Band(kLayout[1].kind), Band(kLayout[2].kind), Band(kLayout[3].kind),
             Band(kLayout[4].kind), Band(kLayout[5].kind), Band(kLayout[6].kind)}
{
}

void FilterChain::updateBand(int b)
{
    const BandLayout& l = kLayout[b];
    BandSettings s;
    s.frequency = toReal(l.frequency, values_[l.frequency]);
    if (l.gain != kNone) s.gainDb = toReal(l.gain, values_[l.gain]);
    if (l.q != kNone) s.q = toReal(l.q, values_[l.q]);
    if (l.slope != kNone) s.sections = static_cast<int>(toReal(l.slope, values_[l.slope]) / kSlopePerSection);
    s.enabled = stepOf(l.on, values_[l.on]) == 1;
    bands_[b].setTarget(s);
}

void FilterChain::readParameters(const LiveParameters& live)
{
    // While a whole set is being written, this sub-block keeps the last one.
    ParameterValues next;
    if (!live.read(next)) return;
    bandChanged_.fill(false);
    for (int p = 0; p < kParameterCount; ++p) {
        const float v = next[p];
        if (v == values_[p]) continue;
        values_[p] = v;
        if (kBandOfParameter[p] != kNone)
            bandChanged_[kBandOfParameter[p]] = true;
        else
            outputTargetDb_ = toReal(kOutputGain, v);
    }
    for (int b = 0; b < kBandCount; ++b)
        if (bandChanged_[b]) updateBand(b);
}

void FilterChain::reset(double sampleRate, const LiveParameters& live)
{
    sampleRate_ = sampleRate;
    glideStep_.smoothing = 1.0 - std::exp(-kSubBlock / (kGlideSeconds * sampleRate));
    glideStep_.fade = std::min(1.0, kSubBlock / (kFadeSeconds * sampleRate));
    live.read(values_); // a set still being written arrives with the next sub-block
    for (int b = 0; b < kBandCount; ++b) {
        updateBand(b);
        bands_[b].snap(sampleRate);
    }
    outputTargetDb_ = toReal(kOutputGain, values_[kOutputGain]);
    outputDb_.jump(outputTargetDb_);
    outputFrom_ = outputGain_ = linearGain(outputTargetDb_);
    position_ = 0;
}

void FilterChain::startSubBlock(const LiveParameters& live)
{
    readParameters(live);
    for (Band& band : bands_) band.advance(glideStep_, sampleRate_);
    outputFrom_ = outputGain_;
    if (outputDb_.move(outputTargetDb_, glideStep_.smoothing, kOutputEpsilonDb))
        outputGain_ = linearGain(outputDb_.value());
}

void FilterChain::finishSubBlock()
{
    for (Band& band : bands_) band.tidyFilterState();
    position_ = 0;
}

void FilterChain::applyOutputGain(int offset, int count)
{
    for (int c = 0; c < kChannels; ++c) {
        double* x = buffer_[c] + offset;
        if (outputFrom_ == outputGain_) {
            for (int i = 0; i < count; ++i) x[i] *= outputGain_;
        } else {
            for (int i = 0; i < count; ++i) {
                const double t = (offset + i + 1) / static_cast<double>(kSubBlock);
                x[i] *= outputFrom_ + (outputGain_ - outputFrom_) * t;
            }
        }
    }
}

void FilterChain::process(const float* in0, const float* in1, float* out0, float* out1, int frames,
                          const LiveParameters& live)
{
    double* const channels[kChannels] = {buffer_[0], buffer_[1]};
    int done = 0;
    while (done < frames) {
        if (position_ == 0) startSubBlock(live);
        const int count = std::min(frames - done, kSubBlock - position_);
        for (int i = 0; i < count; ++i) {
            buffer_[0][position_ + i] = in0[done + i];
            buffer_[1][position_ + i] = in1[done + i];
        }
        for (Band& band : bands_) band.process(channels, position_, count);
        applyOutputGain(position_, count);
        for (int i = 0; i < count; ++i) {
            const double l = buffer_[0][position_ + i];
            const double r = buffer_[1][position_ + i];
            out0[done + i] = static_cast<float>(std::fabs(l) < kSilence ? 0.0 : l);
            out1[done + i] = static_cast<float>(std::fabs(r) < kSilence ? 0.0 : r);
        }
        done += count;
        position_ += count;
        if (position_ == kSubBlock) finishSubBlock();
    }
}

} // namespace tarvine
