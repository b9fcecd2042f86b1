// The core state block as the AAX processor restores it, whatever its
// bytes: setStateInformation with the equaliser behind the processor, then
// a save, the parameter texts and a block of audio, which stays finite.
#include "processor/TolvarAudioProcessor.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kFrames = 128;

struct Fixture
{
    // The message manager first: the processor starts its timer on it.
    juce::ScopedJuceInitialiser_GUI gui;
    TolvarAudioProcessor processor;
    juce::AudioBuffer<float> buffer { 2, kFrames };
    juce::MidiBuffer midi;

    Fixture()
    {
        if (processor.coreEffect == nullptr)
            std::abort(); // the equaliser must sit beside the fuzzer
        processor.prepareToPlay (48000.0, kFrames);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static Fixture* const fixture = new Fixture();
    auto& processor = fixture->processor;
    if (size > static_cast<std::size_t> (INT32_MAX))
        return 0;

    processor.setStateInformation (data, static_cast<int> (size));

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    for (int i = 0; i < processor.getNumParameters(); ++i)
        processor.getParameterText (i);
    processor.getProgramName (processor.getCurrentProgram());

    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < kFrames; ++n)
            fixture->buffer.setSample (c, n, n == 0 ? 1.0f : 0.0f);
    processor.processBlock (fixture->buffer, fixture->midi);
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < kFrames; ++n)
            if (! std::isfinite (fixture->buffer.getSample (c, n)))
                std::abort();

    // What was saved restores.
    processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    return 0;
}
