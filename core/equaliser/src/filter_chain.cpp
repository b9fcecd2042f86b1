/*
 * Runs stereo audio through the bands and the output gain in fixed sub-blocks, whatever block
 * lengths the caller passes. Each sub-block begins by taking the live values and moving the
 * glides; when a band reports a change, a new plan decides which sections run together, and the
 * frames then follow that plan. A sub-block left half done by one process call is carried on by
 * the next through position_. The glide steps depend on the sample rate, so reset comes before the
 * first process and after each rate change.
 */
#include "filter_chain.h"

#include "stereo_frames.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarvine {
namespace {

constexpr double kGlideSeconds = 0.008; // time constant of each glide stage
constexpr double kFadeSeconds = 0.015;  // a cut's fade in or out
constexpr double kOutputEpsilonDb = 1e-5;

double linearGain(double db)
{
    return std::pow(10.0, db / 20.0);
}

} // namespace

// Needs work_ declared ahead of bands_ in the class: members are built in that order, and each
// band is handed its row of sections here.
FilterChain::FilterChain()
    : bands_{Band(bandKind(0), work_->sections[0]), Band(bandKind(1), work_->sections[1]),
             Band(bandKind(2), work_->sections[2]), Band(bandKind(3), work_->sections[3]),
             Band(bandKind(4), work_->sections[4]), Band(bandKind(5), work_->sections[5]),
             Band(bandKind(6), work_->sections[6])}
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
    if (!live.read(next) || std::memcmp(next.data(), values_.data(), sizeof next) == 0) return;
    bandChanged_.fill(false);
    for (int p = 0; p < kParameterCount; ++p) {
        const float v = next[p];
        if (v == values_[p]) continue;
        values_[p] = v;
        // The output gain is the one parameter without a band; another such parameter would need a
        // branch of its own here.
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
    // The share of the remaining distance that one glide stage covers per sub-block. After 8 ms a
    // stage has done 1 - 1/e, about 63 %, at any sample rate.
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
    planned_ = false;
}

void FilterChain::startSubBlock(const LiveParameters& live)
{
    readParameters(live);
    bool changed = false;
    // With |= each band advances even after an earlier one has reported a change; a
    // short-circuiting || would leave the later bands standing still.
    for (Band& band : bands_) changed |= band.advance(glideStep_, sampleRate_);
    if (changed || !planned_) planSubBlock();
    outputFrom_ = outputGain_;
    if (outputDb_.move(outputTargetDb_, glideStep_.smoothing, kOutputEpsilonDb))
        outputGain_ = linearGain(outputDb_.value());
}

// Runs of steady bands become one step, so that their sections share passes.
void FilterChain::planSubBlock()
{
    planSize_ = runningCount_ = 0;
    int steadyCount = 0;
    for (Band& band : bands_) {
        if (!band.running()) continue;
        for (int k = 0; k < band.sectionCount(); ++k) running_[runningCount_++] = band.section(k);
        if (!band.steady()) {
            plan_[planSize_++] = {&band, 0, 0};
            continue;
        }
        // Opens a new shared step only at the start or after a changing band, so band order is
        // kept: steady, steady, changing, steady becomes three steps.
        if (planSize_ == 0 || plan_[planSize_ - 1].band != nullptr) plan_[planSize_++] = {nullptr, steadyCount, 0};
        for (int k = 0; k < band.sectionCount(); ++k) steady_[steadyCount++] = band.section(k);
        plan_[planSize_ - 1].count += band.sectionCount();
    }
    planned_ = true;
}

void FilterChain::finishSubBlock()
{
    for (int k = 0; k < runningCount_; ++k) tidyMemory(*running_[k]);
    position_ = 0;
}

// Filters x[0, count), frames [position_, position_ + count) of the sub-block.
void FilterChain::filter(StereoFrame* x, int count)
{
    for (int s = 0; s < planSize_; ++s) {
        const Step& step = plan_[s];
        if (step.band != nullptr)
            step.band->processChanging(x, position_, count);
        else
            runSections(steady_ + step.first, step.count, x, count);
    }
}

void FilterChain::process(const float* in0, const float* in1, float* out0, float* out1, int frames,
                          const LiveParameters& live)
{
    int done = 0;
    while (done < frames) {
        if (position_ == 0) startSubBlock(live);
        const int count = std::min(frames - done, kSubBlock - position_);
        // Can hold for a 0 dB output because the glide lands exactly on its target and
        // linearGain(0) is exactly 1.0.
        if (passesUnchanged()) {
            passFrames(in0 + done, in1 + done, out0 + done, out1 + done, count);
        } else {
            StereoFrame* const x = work_->frames + position_;
            loadFrames(in0 + done, in1 + done, x, count);
            filter(x, count);
            if (outputFrom_ == outputGain_)
                storeFrames(x, count, outputGain_, out0 + done, out1 + done);
            else
                storeFramesGliding(x, position_, count, outputFrom_, outputGain_, kSubBlock, out0 + done,
                                   out1 + done);
        }
        done += count;
        position_ += count;
        if (position_ == kSubBlock) finishSubBlock();
    }
}

} // namespace tarvine
