// The whole signal path for two channels: low cut, low shelf, three peaks,
// high shelf, high cut and output gain. Owned by the audio thread: it takes a
// whole set of the live parameter values once per sub-block and keeps
// everything else to itself.
#pragma once

#include "aligned_storage.h"
#include "band.h"
#include "band_layout.h"
#include "live_parameters.h"
#include "parameter_table.h"

#include <array>

namespace tarvine {

class FilterChain
{
public:
    FilterChain();

    // Clears the filter memory and jumps every setting to the live values
    // (to the last whole set taken, while a new set is being written).
    void reset(double sampleRate, const LiveParameters& live);

    // Reads both inputs of each sample before writing either output, so the
    // buffers may be the same memory, even one buffer for all four.
    void process(const float* in0, const float* in1, float* out0, float* out1, int frames,
                 const LiveParameters& live);

private:
    static constexpr int kMostSections = kBandCount * kMaxSections;

    // What the SSE registers work on, at an address that suits them.
    struct Workspace
    {
        StereoSection sections[kBandCount][kMaxSections];
        StereoFrame frames[kSubBlock];
    };

    // One step of a sub-block's plan: a band that glides or fades, or (band
    // null) `count` sections of steady bands from steady_[first] on.
    struct Step
    {
        Band* band;
        int first;
        int count;
    };

    void readParameters(const LiveParameters& live);
    void updateBand(int band);
    void startSubBlock(const LiveParameters& live);
    void planSubBlock();
    void filter(StereoFrame* x, int count);
    void finishSubBlock();
    bool passesUnchanged() const { return planSize_ == 0 && outputFrom_ == 1.0 && outputGain_ == 1.0; }

    AlignedStorage<Workspace> work_;
    std::array<Band, kBandCount> bands_;
    ParameterValues values_{};
    std::array<bool, kBandCount> bandChanged_{};
    double sampleRate_ = 44100.0;
    GlideStep glideStep_{};
    Glide outputDb_;
    double outputTargetDb_ = 0.0;
    double outputFrom_ = 1.0; // linear gain at the start and end of the sub-block
    double outputGain_ = 1.0;
    int position_ = 0; // samples done in the current sub-block
    bool planned_ = false; // plan_ is up to date
    Step plan_[kBandCount];
    int planSize_ = 0;
    StereoSection* steady_[kMostSections];
    StereoSection* running_[kMostSections]; // every running band's, for tidying
    int runningCount_ = 0;
};

} // namespace tarvine
