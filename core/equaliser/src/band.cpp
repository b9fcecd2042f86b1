/*
 * Moves a band's settings toward their target one sub-block at a time and filters the audio while
 * they move. setTarget stores the goal and clears arrived_; each advance then glides the settings
 * and has design write new coefficients into to_, while from_ keeps those the previous sub-block
 * ended on. processChanging runs between the two, so advance has to come first in every sub-block.
 * Once everything has landed, arrived_ turns advance into an early return until the next
 * setTarget. snap skips the glides altogether.
 */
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

// Never oversteps: from 0.9 toward 1.0 with a step of 0.25 it answers exactly 1.0, which the exact
// comparisons on fade_ and mix_ depend on.
double stepTowards(double value, double target, double step)
{
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

} // namespace

void Band::clearState()
{
    for (int k = 0; k < kMaxSections; ++k) clearMemory(sections_[k]);
}

void Band::becomeNeutral()
{
    clearState();
    for (int k = 0; k < kMaxSections; ++k) {
        // With b0 = 1 and the rest 0 the section passes its input through. from_ is reset as well,
        // so a later fade-in ramps from neutral and not from old coefficients.
        from_[k] = to_[k] = BiquadCoefficients{};
        setCoefficients(sections_[k], to_[k]);
    }
    running_ = false;
    ramping_ = false;
}

void Band::setTarget(const BandSettings& settings)
{
    target_ = settings;
    // Frequency and Q must be above zero, or the logarithm gives the glide no finite target.
    targetLogFrequency_ = std::log2(settings.frequency);
    targetLogQ_ = std::log2(settings.q);
    targetSections_ = std::clamp(settings.sections, 1, kMaxSections);
    arrived_ = false;
}

// Fills only as many entries as it answers and leaves the rest untouched. The section count is
// used as given, so the caller keeps it within kMaxSections. Shelves ignore settings.q and take
// the fixed Butterworth Q.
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
    // The active count, not the target one: a cut keeps its old slope until it has faded out.
    now.sections = activeSections_;
    const int count = designBand(kind_, now, sampleRate, to_);
    // runSections is handed no coefficients, so each section must already hold the ones its glide
    // ends on.
    for (int k = 0; k < count; ++k) setCoefficients(sections_[k], to_[k]);
}

void Band::snap(double sampleRate)
{
    becomeNeutral();
    logFrequency_.jump(targetLogFrequency_);
    gainDb_.jump(effectiveGain());
    logQ_.jump(targetLogQ_);
    activeSections_ = targetSections_;
    fade_ = mixFrom_ = mix_ = 1.0;
    running_ = isCut() ? target_.enabled : gainDb_.value() != 0.0;
    if (running_) {
        design(sampleRate);
        // Equal ends mean there is nothing to ramp in the first sub-block.
        for (int k = 0; k < kMaxSections; ++k) from_[k] = to_[k];
    }
    arrived_ = arrived();
}

// A slope change from 2 to 4 sections first fades toward 0, because the active count differs from
// the wanted one. The call after mix_ reaches 0 clears the memory, adopts 4 sections and starts
// the fade upward again.
bool Band::advanceCut(const GlideStep& step, double sampleRate)
{
    const int wanted = targetSections_;
    bool moved = logFrequency_.move(targetLogFrequency_, step.smoothing, kLogEpsilon);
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
            logFrequency_.jump(targetLogFrequency_);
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
    // Starting where the last sub-block ended keeps the wet share continuous across the boundary.
    mixFrom_ = mix_;
    fade_ = stepTowards(fade_, wanted, step);
    mix_ = smoothstep(fade_);
}

bool Band::advanceShelfOrPeak(const GlideStep& step)
{
    const bool gainMoved = gainDb_.move(effectiveGain(), step.smoothing, kGainEpsilon);
    // The gain must have stood still for this call, so the last ramp down to 0 dB is still played
    // before the section stops.
    if (!gainMoved && gainDb_.value() == 0.0) {
        // At 0 dB the section is exactly neutral: stop computing it, and let
        // frequency and Q wait at their targets for the next fade-in.
        logFrequency_.jump(targetLogFrequency_);
        logQ_.jump(targetLogQ_);
        if (running_) becomeNeutral();
        return false;
    }
    bool moved = logFrequency_.move(targetLogFrequency_, step.smoothing, kLogEpsilon);
    if (kind_ == BandKind::Peak) moved |= logQ_.move(targetLogQ_, step.smoothing, kLogEpsilon);
    running_ = true;
    return gainMoved || moved;
}

// Whether the next advance would leave everything as it is: the glides and
// the fade have landed on the target, or the band is off and stays off.
bool Band::arrived() const
{
    // After the glides land, one more advance is needed to bring from_ up to to_ and end the ramp.
    if (ramping_) return false;
    if (isCut()) {
        if (!running_) return !target_.enabled;
        // In the sub-block where the fade lands, mixFrom_ is still below 1, so blending() holds
        // the band back for one more advance.
        return target_.enabled && activeSections_ == targetSections_ && fade_ == 1.0 && !blending()
               && logFrequency_.settled(targetLogFrequency_);
    }
    return gainDb_.settled(effectiveGain()) && logFrequency_.settled(targetLogFrequency_)
           && (kind_ != BandKind::Peak || logQ_.settled(targetLogQ_));
}

bool Band::advance(const GlideStep& step, double sampleRate)
{
    if (arrived_) return false;
    // Must come before the glides below, which may redesign to_.
    for (int k = 0; k < kMaxSections; ++k) from_[k] = to_[k];
    const bool moved = isCut() ? advanceCut(step, sampleRate) : advanceShelfOrPeak(step);
    ramping_ = moved && running_;
    if (ramping_) design(sampleRate);
    arrived_ = arrived();
    return true;
}

void Band::processChanging(StereoFrame* x, int offset, int count)
{
    const int sections = sectionCount();
    const bool blend = isCut() && blending();
    // Room for one sub-block, so count may not exceed kSubBlock.
    StereoFrame dry[kSubBlock];
    if (blend) std::copy(x, x + count, dry);
    if (ramping_) {
        for (int k = 0; k < sections; ++k) runGliding(sections_[k], from_[k], to_[k], x, offset, count, kSubBlock);
    } else {
        StereoSection* own[kMaxSections];
        for (int k = 0; k < sections; ++k) own[k] = section(k);
        runSections(own, sections, x, count);
    }
    if (!blend) return;
    for (int i = 0; i < count; ++i) {
        // Runs from 1/32 on the first frame to 1 on the last, so the sub-block ends exactly on
        // mix_. Counting from offset keeps the line straight when a sub-block is filtered in
        // several pieces.
        const double t = (offset + i + 1) / static_cast<double>(kSubBlock);
        const StereoFrame m = _mm_set1_pd(mixFrom_ + (mix_ - mixFrom_) * t);
        x[i] = _mm_add_pd(dry[i], _mm_mul_pd(m, _mm_sub_pd(x[i], dry[i])));
    }
}

} // namespace tarvine
