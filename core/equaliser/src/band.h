// One band of the equaliser: a cut (a Butterworth cascade of one to four
// sections), a shelf or a peak, for two channels. Settings glide to their
// targets once per sub-block and the coefficients glide sample by sample
// within it, so a moving knob never clicks. Turning a band on or off glides
// too: a shelf or peak fades its gain to 0 dB (where it is exactly neutral and
// then stops computing), a cut cross-fades with the dry signal, and a cut
// that changes its slope fades out, swaps its sections, and fades back in.
#pragma once

#include "biquad.h"
#include "glide.h"
#include "stereo_sections.h"

namespace tarvine {

enum class BandKind
{
    LowCut,
    LowShelf,
    Peak,
    HighShelf,
    HighCut,
};

struct BandSettings
{
    double frequency = 1000.0;
    double gainDb = 0.0; // shelves and peaks
    double q = 1.0;      // peaks
    int sections = 1;    // cuts: 12 dB/oct each
    bool enabled = false;
};

// How far the settings move in one sub-block.
struct GlideStep
{
    double smoothing; // each glide stage's share of its remaining distance
    double fade;      // progress of a cut's fade, 0..1
};

constexpr int kChannels = 2;
constexpr int kSubBlock = 32; // samples per settings update
constexpr int kMaxSections = 4;

// The sections of a band of this kind at these settings (ignoring whether it
// is enabled); answers how many there are. The audio path designs its
// coefficients here, and so does anything that shows the band's response.
int designBand(BandKind kind, const BandSettings& settings, double sampleRate,
               BiquadCoefficients sections[kMaxSections]);

class Band
{
public:
    // The band's filter sections live in `sections`, kMaxSections of them,
    // at an address that suits SSE registers.
    Band(BandKind kind, StereoSection* sections) : kind_(kind), sections_(sections) {}

    // Only when the settings change: the glides aim at their logarithms.
    void setTarget(const BandSettings& settings);

    // Jumps to the target with cleared filter memory.
    void snap(double sampleRate);
    // Moves one sub-block toward the target and prepares its coefficients;
    // a band that has arrived and stays there does nothing and answers false.
    bool advance(const GlideStep& step, double sampleRate);

    bool running() const { return running_; }
    // Neither gliding nor fading in this sub-block: the chain may run its
    // sections in one pass with those of its neighbours.
    bool steady() const { return running_ && !ramping_ && !blending(); }
    int sectionCount() const { return isCut() ? activeSections_ : 1; }
    StereoSection* section(int k) const { return sections_ + k; }

    // Filters frames x[0, count), frames [offset, offset + count) of the
    // current sub-block, while it glides or fades.
    void processChanging(StereoFrame* x, int offset, int count);

private:
    bool isCut() const { return kind_ == BandKind::LowCut || kind_ == BandKind::HighCut; }
    double effectiveGain() const { return target_.enabled ? target_.gainDb : 0.0; }
    bool advanceCut(const GlideStep& step, double sampleRate);
    bool advanceShelfOrPeak(const GlideStep& step);
    bool arrived() const;
    void design(double sampleRate);
    void becomeNeutral();
    void clearState();
    bool blending() const { return mixFrom_ != 1.0 || mix_ != 1.0; }
    void fadeTowards(double wanted, double step);

    BandKind kind_;
    StereoSection* sections_;
    BandSettings target_;
    double targetLogFrequency_ = 0.0;
    double targetLogQ_ = 0.0;
    int targetSections_ = 1;

    Glide logFrequency_; // log2 Hz
    Glide gainDb_;
    Glide logQ_; // log2
    int activeSections_ = 1;
    double fade_ = 1.0;    // a cut's fade position, 0 (dry) .. 1 (wet)
    double mixFrom_ = 1.0; // its wet share at the start and end of the sub-block
    double mix_ = 1.0;
    bool running_ = false;
    bool ramping_ = false;
    bool arrived_ = false; // at the target, nothing moving: advance has nothing to do

    BiquadCoefficients from_[kMaxSections];
    BiquadCoefficients to_[kMaxSections];
};

} // namespace tarvine
