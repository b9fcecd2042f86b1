// What the processor adds to its core: processBlock over the equaliser
// (path) against the processor's own core's processReplacing (reference) on
// the same stereo buffer, in place. Both sides first refill the buffer from
// the same noise, so the copy is in both and cancels out of the difference.
#include "BenchHarness.h"
#include "bench_settings.h"
#include "processor/TolvarAudioProcessor.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace
{

using namespace tolvarbench;

// A transport that plays at 120 beats per minute from the start.
class PlayingHead : public juce::AudioPlayHead
{
public:
    PlayingHead()
    {
        position.setBpm (120.0);
        position.setPpqPosition (0.0);
        position.setIsPlaying (true);
    }

    juce::Optional<PositionInfo> getPosition() const override { return position; }

    PositionInfo position;
};

struct InPlaceBlock
{
    StereoBuffers& buffers;
    int frames;

    void refill()
    {
        for (int c = 0; c < 2; ++c)
            std::memcpy (buffers.out[c], buffers.in[c], sizeof (float) * static_cast<std::size_t> (frames));
    }
};

struct ProcessBlock
{
    ProcessBlock (TolvarAudioProcessor& p, InPlaceBlock b) : processor (p), block (b) {}

    TolvarAudioProcessor& processor;
    InPlaceBlock block;
    juce::AudioBuffer<float> buffer { block.buffers.out, 2, block.frames };
    juce::MidiBuffer midi;

    void operator()()
    {
        block.refill();
        processor.processBlock (buffer, midi);
    }
};

struct CoreProcessReplacing
{
    AEffect* core;
    InPlaceBlock block;

    void operator()()
    {
        block.refill();
        core->processReplacing (core, block.buffers.out, block.buffers.out, block.frames);
    }
};

} // namespace

int main (int argc, char** argv)
{
    const Options options = parseOptions (argc, argv);
    const juce::ScopedJuceInitialiser_GUI gui;
    auto processor = std::make_unique<TolvarAudioProcessor>();
    AEffect* const core = processor->coreEffect;

    if (core == nullptr)
    {
        std::fprintf (stderr, "the equaliser did not load beside the benchmark\n");
        return 1;
    }

    PlayingHead playHead;
    processor->setPlayHead (&playHead);
    processor->setPlayConfigDetails (2, 2, kSampleRate, kLongestBlock);
    processor->prepareToPlay (kSampleRate, kLongestBlock);
    StereoBuffers buffers;

    printHead (options,
               "TolvarAudioProcessor::processBlock (path) against its core's processReplacing (reference), "
               "stereo, in place",
               "path", "reference");

    forEachCase (options, core, buffers, [&] (const char* setting, int frames)
    {
        ProcessBlock path (*processor, { buffers, frames });
        CoreProcessReplacing reference { core, { buffers, frames } };
        measure (options, "aax-processor", setting, frames, path, reference);
    });

    processor->releaseResources();
    return 0;
}
