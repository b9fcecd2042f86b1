// The equaliser's processReplacing, stereo, every band on and both cuts at
// 48 dB/oct (13 biquads per channel), against JUCE's IIR filter cascade of
// the same 13 biquads per channel. Ends with the time ratio per block length.
#include "parameter_law.h"
#include "signal.h"
#include "test_host.h"

#include <biquad_design.h>

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace eqtest;

constexpr double kSampleRate = 48000.0;

struct BandChoice
{
    double lowCut = 40, lowShelf = 120, lowShelfGain = 3;
    double peak[3] = {350, 1500, 6000};
    double peakGain[3] = {-4, 3, 2};
    double peakQ[3] = {1.2, 0.9, 2.5};
    double highShelf = 9000, highShelfGain = -2;
    double highCut = 16000;
} const kBands;

void configure(TestHost& host)
{
    const std::pair<int, float> settings[] = {
        {LowCutOn, 1}, {LowCutFreq, freqValue(kBands.lowCut)}, {LowCutSlope, slopeValue(48)},
        {LowShelfFreq, freqValue(kBands.lowShelf)}, {LowShelfGain, bandGainValue(kBands.lowShelfGain)},
        {Peak1Freq, freqValue(kBands.peak[0])}, {Peak1Gain, bandGainValue(kBands.peakGain[0])}, {Peak1Q, qValue(kBands.peakQ[0])},
        {Peak2Freq, freqValue(kBands.peak[1])}, {Peak2Gain, bandGainValue(kBands.peakGain[1])}, {Peak2Q, qValue(kBands.peakQ[1])},
        {Peak3Freq, freqValue(kBands.peak[2])}, {Peak3Gain, bandGainValue(kBands.peakGain[2])}, {Peak3Q, qValue(kBands.peakQ[2])},
        {HighShelfFreq, freqValue(kBands.highShelf)}, {HighShelfGain, bandGainValue(kBands.highShelfGain)},
        {HighCutOn, 1}, {HighCutFreq, freqValue(kBands.highCut)}, {HighCutSlope, slopeValue(48)},
    };
    for (const auto& [index, value] : settings) host.setParameter(index, value);
}

std::vector<tarvine::BiquadCoefficients> sameBiquads()
{
    using namespace tarvine;
    std::vector<BiquadCoefficients> c;
    for (int k = 0; k < 4; ++k) c.push_back(designHighPass(kBands.lowCut, butterworthQ(k, 4), kSampleRate));
    c.push_back(designLowShelf(kBands.lowShelf, kBands.lowShelfGain, kButterworthQ, kSampleRate));
    for (int p = 0; p < 3; ++p)
        c.push_back(designPeaking(kBands.peak[p], kBands.peakGain[p], kBands.peakQ[p], kSampleRate));
    c.push_back(designHighShelf(kBands.highShelf, kBands.highShelfGain, kButterworthQ, kSampleRate));
    for (int k = 0; k < 4; ++k) c.push_back(designLowPass(kBands.highCut, butterworthQ(k, 4), kSampleRate));
    return c;
}

void BM_Equaliser(benchmark::State& state)
{
    const int frames = static_cast<int>(state.range(0));
    TestHost host(HostKind::Answering, kSampleRate, frames);
    configure(host);
    host.prepare(kSampleRate, frames);
    const std::vector<float> sourceL = noise(frames, 0.5f, 1), sourceR = noise(frames, 0.5f, 2);
    std::vector<float> l(frames), r(frames);
    for (auto _ : state) {
        std::copy(sourceL.begin(), sourceL.end(), l.begin());
        std::copy(sourceR.begin(), sourceR.end(), r.begin());
        float* io[2] = {l.data(), r.data()};
        host.effect()->processReplacing(host.effect(), io, io, frames);
        benchmark::DoNotOptimize(l.data());
        benchmark::DoNotOptimize(r.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * frames);
}

void BM_JuceCascade(benchmark::State& state)
{
    const int frames = static_cast<int>(state.range(0));
    std::vector<juce::dsp::IIR::Filter<float>> filters[2];
    for (auto& channel : filters)
        for (const tarvine::BiquadCoefficients& c : sameBiquads())
            channel.emplace_back(new juce::dsp::IIR::Coefficients<float>(
                static_cast<float>(c.b0), static_cast<float>(c.b1), static_cast<float>(c.b2), 1.0f,
                static_cast<float>(c.a1), static_cast<float>(c.a2)));
    const std::vector<float> sourceL = noise(frames, 0.5f, 1), sourceR = noise(frames, 0.5f, 2);
    std::vector<float> l(frames), r(frames);
    for (auto _ : state) {
        std::copy(sourceL.begin(), sourceL.end(), l.begin());
        std::copy(sourceR.begin(), sourceR.end(), r.begin());
        float* channels[2] = {l.data(), r.data()};
        for (int c = 0; c < 2; ++c) {
            juce::dsp::AudioBlock<float> block(&channels[c], 1, static_cast<std::size_t>(frames));
            juce::dsp::ProcessContextReplacing<float> context(block);
            for (auto& filter : filters[c]) filter.process(context);
        }
        benchmark::DoNotOptimize(l.data());
        benchmark::DoNotOptimize(r.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * frames);
}

BENCHMARK(BM_Equaliser)->Arg(64)->Arg(512);
BENCHMARK(BM_JuceCascade)->Arg(64)->Arg(512);

// Keeps each run's time so that the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* frames : {"64", "512"}) {
        const auto ours = reporter.times.find(std::string("BM_Equaliser/") + frames);
        const auto juce = reporter.times.find(std::string("BM_JuceCascade/") + frames);
        if (ours == reporter.times.end() || juce == reporter.times.end() || juce->second <= 0.0) continue;
        std::printf("ratio equaliser / JUCE cascade at %s frames: %.2f\n", frames, ours->second / juce->second);
    }
    benchmark::Shutdown();
    return 0;
}
