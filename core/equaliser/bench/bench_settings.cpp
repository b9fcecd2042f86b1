/*
 * Gives benchmarks repeatable equaliser settings and input. settingValues picks one of two
 * normalised parameter sets, which applySetting sends to a core one by one. StereoBuffers holds
 * seeded noise, and settle runs it through the core for a while.
 */
#include "bench_settings.h"

#include <programs.h>

#include <cstring>

namespace tolvarbench {
namespace {

struct Setting
{
    int parameter;
    double value; // the real setting: Hz, dB, Q, dB/oct, 0 or 1
};

// Laid over the flat program, so a parameter not listed here keeps its flat value.
constexpr Setting kThirteen[] = {
    {tarvine::kLowCutOn, 1},         {tarvine::kLowCutFreq, 40},       {tarvine::kLowCutSlope, 48},
    {tarvine::kLowShelfFreq, 120},   {tarvine::kLowShelfGain, 3},      {tarvine::kPeak1Freq, 350},
    {tarvine::kPeak1Gain, -4},       {tarvine::kPeak1Q, 1.2},          {tarvine::kPeak2Freq, 1500},
    {tarvine::kPeak2Gain, 3},        {tarvine::kPeak2Q, 0.9},          {tarvine::kPeak3Freq, 6000},
    {tarvine::kPeak3Gain, 2},        {tarvine::kPeak3Q, 2.5},          {tarvine::kHighShelfFreq, 9000},
    {tarvine::kHighShelfGain, -2},   {tarvine::kHighCutOn, 1},         {tarvine::kHighCutFreq, 16000},
    {tarvine::kHighCutSlope, 48},
};

tarvine::ParameterValues flatValues()
{
    return tarvine::factoryPrograms()[0].values;
}

tarvine::ParameterValues thirteenBandValues()
{
    tarvine::ParameterValues values = flatValues();
    for (const Setting& s : kThirteen) values[s.parameter] = tarvine::toNormalised(s.parameter, s.value);
    return values;
}

} // namespace

const tarvine::ParameterValues& settingValues(const char* setting)
{
    static const tarvine::ParameterValues flat = flatValues();
    static const tarvine::ParameterValues thirteen = thirteenBandValues();
    // Any name other than kThirteenBands selects the flat set, a misspelt one included. Both sets
    // are built once, on the first call, and the references stay valid.
    return std::strcmp(setting, kThirteenBands) == 0 ? thirteen : flat;
}

void applySetting(AEffect* core, const char* setting)
{
    const tarvine::ParameterValues& values = settingValues(setting);
    for (int p = 0; p < tarvine::kParameterCount; ++p) core->setParameter(core, p, values[p]);
}

std::vector<float> noise(int frames, unsigned seed)
{
    std::vector<float> x(static_cast<std::size_t>(frames));
    for (float& v : x) {
        seed = seed * 1664525u + 1013904223u;
        // Yields samples from -0.5 to just under 0.5, the same for the same seed.
        v = 0.5f * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
    }
    return x;
}

// in and out point into the vectors, so those must be declared before them, and a copy would still
// point at the original's samples.
StereoBuffers::StereoBuffers()
    : inLeft(noise(kLongestBlock, 1)), inRight(noise(kLongestBlock, 2)), outLeft(kLongestBlock),
      outRight(kLongestBlock), in{inLeft.data(), inRight.data()}, out{outLeft.data(), outRight.data()}
{
}

void settle(AEffect* core, StereoBuffers& buffers)
{
    constexpr int kBlock = 512;
    // Runs whole blocks only, so the total rounds up to a multiple of 512; every block gets the
    // same first 512 frames.
    for (int done = 0; done < kSettleFrames; done += kBlock)
        core->processReplacing(core, buffers.in, buffers.out, kBlock);
}

} // namespace tolvarbench
