#include "band.h"

#include "biquad_design.h"

#include <algorithm>
#include <cmath>

namespace tarvine {
namespace {

// Below these distances a glide is finished and lands on its target exactly,
// so that a settled band computes the very coefficients of its design.
constexpr double kLogEpsilon = 1e-5;  // octaves (frequency) or log2 units (Q)
constexpr double kGainEpsilon = 1e-4; // dB

double stepTowards(double value, double target, double step)
{
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

// Coefficients at sample i of a sub-block gliding from `from` to `to`, computed
// from i alone so that the result does not depend on how a host splits its
// buffers.
BiquadCoefficients between(const BiquadCoefficients& from, const BiquadCoefficients& to, int i)
{
    if (i + 1 == kSubBlock) return to;
    const double t = (i + 1) / static_cast<double>(kSubBlock);
    return {from.b0 + (to.b0 - from.b0) * t, from.b1 + (to.b1 - from.b1) * t, from.b2 + (to.b2 - from.b2) * t,
            from.a1 + (to.a1 - from.a1) * t, from.a2 + (to.a2 - from.a2) * t};
}

} // namespace

void Band::clearState()
{
    for (auto& channel : state_)
        for (BiquadState& st : channel) st = BiquadState{};
}

void Band::becomeNeutral()
{
    clearState();
    for (int k = 0; k < kMaxSections; ++k) from_[k] = to_[k] = BiquadCoefficients{};
    running_ = false;
    ramping_ = false;
}

int designBand(BandKind kind, const BandSettings& settings, double sampleRate,
               BiquadCoefficients sections[kMaxSections])
{
    const double f = settings.frequency;
    switch (kind) {
    case BandKind::LowCut:
        for (int k = 0; k < settings.sections; ++k)
            sections[k] = designHighPass(f, butterworthQ(k, settings.sections), sampleRate);
        return settings.sections;
    case BandKind::HighCut:
        for (int k = 0; k < settings.sections; ++k)
            sections[k] = designLowPass(f, butterworthQ(k, settings.sections), sampleRate);
        return settings.sections;
    case BandKind::LowShelf:
        sections[0] = designLowShelf(f, settings.gainDb, kButterworthQ, sampleRate);
        return 1;
    case BandKind::Peak:
        sections[0] = designPeaking(f, settings.gainDb, settings.q, sampleRate);
        return 1;
    case BandKind::HighShelf:
        sections[0] = designHighShelf(f, settings.gainDb, kButterworthQ, sampleRate);
        return 1;
    }
    return 0;
}

void Band::design(double sampleRate)
{
    BandSettings now;
    now.frequency = std::exp2(logFrequency_.value());
    now.gainDb = gainDb_.value();
    now.q = std::exp2(logQ_.value());
    now.sections = activeSections_;
    designBand(kind_, now, sampleRate, to_);
}

void Band::snap(double sampleRate)
{
    becomeNeutral();
    logFrequency_.jump(std::log2(target_.frequency));
    gainDb_.jump(effectiveGain());
    logQ_.jump(std::log2(target_.q));
    activeSections_ = std::clamp(target_.sections, 1, kMaxSections);
    fade_ = mixFrom_ = mix_ = 1.0;
    running_ = isCut() ? target_.enabled : gainDb_.value() != 0.0;
    if (!running_) return;
    design(sampleRate);
    for (int k = 0; k < kMaxSections; ++k) from_[k] = to_[k];
}

bool Band::advanceCut(const GlideStep& step, double sampleRate)
{
    const int wanted = std::clamp(target_.sections, 1, kMaxSections);
    bool moved = logFrequency_.move(std::log2(target_.frequency), step.smoothing, kLogEpsilon);
    if (!running_ || mix_ == 0.0) {
        if (!target_.enabled) {
            becomeNeutral();
            return false;
        }
        if (!running_ || activeSections_ != wanted) {
            // Fading in from silence of the wet path: start afresh at the
            // target rather than sweeping from wherever the band was.
            clearState();
            activeSections_ = wanted;
            logFrequency_.jump(std::log2(target_.frequency));
            design(sampleRate);
            for (int k = 0; k < kMaxSections; ++k) from_[k] = to_[k];
            running_ = true;
            fade_ = mix_ = 0.0;
            moved = false;
        }
    }
    fadeTowards(target_.enabled && activeSections_ == wanted ? 1.0 : 0.0, step.fade);
    return moved;
}

void Band::fadeTowards(double wanted, double step)
{
    mixFrom_ = mix_;
    fade_ = stepTowards(fade_, wanted, step);
    mix_ = smoothstep(fade_);
}

bool Band::advanceShelfOrPeak(const GlideStep& step)
{
    const bool gainMoved = gainDb_.move(effectiveGain(), step.smoothing, kGainEpsilon);
    if (!gainMoved && gainDb_.value() == 0.0) {
        // At 0 dB the section is exactly neutral: stop computing it, and let
        // frequency and Q wait at their targets for the next fade-in.
        logFrequency_.jump(std::log2(target_.frequency));
        logQ_.jump(std::log2(target_.q));
        if (running_) becomeNeutral();
        return false;
    }
    bool moved = logFrequency_.move(std::log2(target_.frequency), step.smoothing, kLogEpsilon);
    if (kind_ == BandKind::Peak) moved |= logQ_.move(std::log2(target_.q), step.smoothing, kLogEpsilon);
    running_ = true;
    return gainMoved || moved;
}

void Band::advance(const GlideStep& step, double sampleRate)
{
    for (int k = 0; k < kMaxSections; ++k) from_[k] = to_[k];
    const bool moved = isCut() ? advanceCut(step, sampleRate) : advanceShelfOrPeak(step);
    ramping_ = moved && running_;
    if (ramping_) design(sampleRate);
}

void Band::process(double* const channels[kChannels], int offset, int count)
{
    if (!running_) return;
    const int sections = sectionCount();
    const bool blend = isCut() && blending();
    double dry[kChannels][kSubBlock];
    if (blend)
        for (int c = 0; c < kChannels; ++c) std::copy(channels[c] + offset, channels[c] + offset + count, dry[c]);
    for (int s = 0; s < sections; ++s) {
        if (!ramping_) {
            runBiquadBlockStereo(to_[s], state_[0][s], state_[1][s], channels[0] + offset, channels[1] + offset,
                                 count);
            continue;
        }
        for (int c = 0; c < kChannels; ++c) {
            double* x = channels[c] + offset;
            BiquadState& st = state_[c][s];
            for (int i = 0; i < count; ++i) x[i] = runBiquad(between(from_[s], to_[s], offset + i), st, x[i]);
        }
    }
    if (!blend) return;
    for (int c = 0; c < kChannels; ++c) {
        double* x = channels[c] + offset;
        for (int i = 0; i < count; ++i) {
            const double t = (offset + i + 1) / static_cast<double>(kSubBlock);
            const double m = mixFrom_ + (mix_ - mixFrom_) * t;
            x[i] = dry[c][i] + m * (x[i] - dry[c][i]);
        }
    }
}

void Band::tidyFilterState()
{
    for (auto& channel : state_)
        for (BiquadState& st : channel) tidyState(st);
}

} // namespace tarvine
