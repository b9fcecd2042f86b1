// What the processor adds to the core's own processing: processBlock over
// the equaliser against the equaliser's processReplacing on the same stereo
// buffers, at 64 and 512 frames, reported as a ratio.
#include "processor/TolvarAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr double sampleRate = 48000.0;

class StillPlayHead : public juce::AudioPlayHead
{
public:
    StillPlayHead()
    {
        position.setBpm (120.0);
        position.setPpqPosition (0.0);
        position.setIsPlaying (true);
    }

    juce::Optional<PositionInfo> getPosition() const override { return position; }

    PositionInfo position;
};

TolvarAudioProcessor* processor = nullptr;
StillPlayHead playHead;

juce::AudioBuffer<float> noiseBuffer (int frames)
{
    juce::AudioBuffer<float> buffer (2, frames);
    juce::Random random (1234);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < frames; ++i)
            buffer.setSample (channel, i, random.nextFloat() * 0.5f - 0.25f);

    return buffer;
}

void prepare (int frames)
{
    processor->setPlayConfigDetails (2, 2, sampleRate, frames);
    processor->prepareToPlay (sampleRate, frames);
}

void processBlock (benchmark::State& state)
{
    const auto frames = static_cast<int> (state.range (0));
    prepare (frames);
    auto buffer = noiseBuffer (frames);
    juce::MidiBuffer midi;
    const juce::ScopedNoDenormals noDenormals;

    for (auto _ : state)
    {
        processor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * frames);
}

void coreProcessReplacing (benchmark::State& state)
{
    const auto frames = static_cast<int> (state.range (0));
    prepare (frames);
    auto buffer = noiseBuffer (frames);
    AEffect* const effect = processor->coreEffect;
    float* channels[2] = { buffer.getWritePointer (0), buffer.getWritePointer (1) };
    const juce::ScopedNoDenormals noDenormals;

    for (auto _ : state)
    {
        effect->processReplacing (effect, channels, channels, frames);
        benchmark::DoNotOptimize (channels[0]);
    }

    state.SetItemsProcessed (state.iterations() * frames);
}

BENCHMARK (processBlock)->Arg (64)->Arg (512);
BENCHMARK (coreProcessReplacing)->Arg (64)->Arg (512);

// Keeps each benchmark's time per iteration (the mean, when repeated) so
// that the ratio can be printed once every benchmark has run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
        {
            const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";

            if (run.run_type == Run::RT_Iteration || mean)
                nanoseconds[run.run_name.str()] = run.GetAdjustedRealTime();
        }

        ConsoleReporter::ReportRuns (runs);
    }

    void printRatios() const
    {
        for (const char* frames : { "64", "512" })
        {
            const auto block = nanoseconds.find (std::string ("processBlock/") + frames);
            const auto core = nanoseconds.find (std::string ("coreProcessReplacing/") + frames);

            if (block != nanoseconds.end() && core != nanoseconds.end() && core->second > 0.0)
                std::printf ("processBlock / processReplacing, stereo, %s frames: %.3f\n", frames,
                             block->second / core->second);
        }
    }

private:
    std::map<std::string, double> nanoseconds;
};

} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    auto owned = std::make_unique<TolvarAudioProcessor>();
    processor = owned.get();

    if (processor->coreEffect == nullptr)
    {
        std::fprintf (stderr, "the equaliser did not load beside the benchmark\n");
        return 1;
    }

    processor->setPlayHead (&playHead);

    benchmark::Initialize (&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
