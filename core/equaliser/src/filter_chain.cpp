#include "filter_chain.h"

#include <algorithm>
#include <cmath>

namespace tarvine {
namespace {

constexpr double kGlideSeconds = 0.008; // time constant of each glide stage
constexpr double kFadeSeconds = 0.015;  // a cut's fade in or out
constexpr double kOutputEpsilonDb = 1e-5;
constexpr double kSilence = 1e-30;      // output below this is written as 0

double linearGain(double db)
{
    return std::pow(10.0, db / 20.0);
}

} // namespace

FilterChain::FilterChain()
    : bands_{Band(bandKind(0)), Band(bandKind(1)), Band(bandKind(2)), Band(bandKind(3)), Band(bandKind(4)),
             Band(bandKind(5)), Band(bandKind(6))}
{
}

void FilterChain::updateBand(int b)
{
    bands_[b].setTarget(bandSettings(b, values_));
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
        if (bandOfParameter(p) != kNoBand)
            bandChanged_[bandOfParameter(p)] = true;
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
