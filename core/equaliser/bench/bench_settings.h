// What every benchmark program feeds the equaliser: the two settings it is
// measured at, the sample rate, and the noise it filters. Each program
// applies a setting through the core's own setParameter, then lets every
// glide land before it measures.
#pragma once

#include "BenchHarness.h"

#include <parameter_table.h>

#include <vst2/vst2.h>

#include <vector>

namespace tolvarbench {

constexpr double kSampleRate = 48000.0;
// One second: far longer than any glide or fade takes to land.
constexpr int kSettleFrames = 48000;
constexpr int kLongestBlock = 4096;

// "flat" is the first factory program as it stands (shelves and peaks on at
// 0 dB, both cuts off). "13-bands" has every band working: both cuts at
// 48 dB/oct (4 sections each), both shelves and three peaks.
const tarvine::ParameterValues& settingValues(const char* setting);

void applySetting(AEffect* core, const char* setting);

// Uniform noise of amplitude 0.5 from a fixed seed.
std::vector<float> noise(int frames, unsigned seed);

// The host's buffers of every program: noise on both inputs, room on both
// outputs, kLongestBlock frames each; every block starts at frame 0.
struct StereoBuffers
{
    StereoBuffers();
    std::vector<float> inLeft, inRight, outLeft, outRight;
    float* in[2];
    float* out[2];
};

// Runs the core on the buffers until a setting just applied has landed.
void settle(AEffect* core, StereoBuffers& buffers);

// Every case the options ask for, setting by setting (applied to the core
// and landed first), then block length by block length.
template <typename Case>
void forEachCase(const Options& options, AEffect* core, StereoBuffers& buffers, Case&& runCase)
{
    for (const char* setting : {kFlat, kThirteenBands}) {
        bool any = false;
        for (int frames : kBlockLengths) any = any || wanted(options, setting, frames);
        if (!any) continue;
        applySetting(core, setting);
        settle(core, buffers);
        for (int frames : kBlockLengths)
            if (wanted(options, setting, frames)) runCase(setting, frames);
    }
}

} // namespace tolvarbench
