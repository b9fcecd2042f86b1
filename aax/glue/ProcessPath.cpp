// The road of one audio block from the host's native process procedure to
// the processor, on the host's audio thread. Nothing here allocates: the
// audio buffer refers to the host's channel pointers, and the MIDI buffer
// is only emptied.
#include "glue/JuceAAX_Processor.h"

#include <cstring>

namespace AAXClasses {

void algorithmProcessCallback(void* const instancesBegin[], const void* instancesEnd)
{
    for (void* const* walk = instancesBegin; walk < instancesEnd; ++walk)
    {
        const auto& context = *static_cast<const JuceAlgorithmContext*>(*walk);
        if (context.processor == nullptr || *context.processor == nullptr)
            continue;
        // Nothing on this path throws by itself; a core that does ends its
        // own block, not the host's audio thread.
        try
        {
            (*context.processor)->process(context);
        }
        catch (...)
        {
        }
    }
}

void JuceAAX_Processor::process(const JuceAlgorithmContext& context)
{
    const int frames = *context.bufferLength;
    const int inputs = processor->getTotalNumInputChannels();
    const int outputs = processor->getTotalNumOutputChannels();

    for (int channel = 0; channel < inputs; ++channel)
        if (context.inputChannels[channel] != context.outputChannels[channel])
            std::memcpy(context.outputChannels[channel], context.inputChannels[channel],
                        static_cast<std::size_t>(frames) * sizeof(float));

    juce::AudioBuffer<float> buffer(context.outputChannels, outputs, frames);
    midiBuffer.clear();

    if (frames != lastBufferSize)
    {
        lastBufferSize = frames;
        processor->setRateAndBufferSizeDetails(sampleRate, frames);
        processor->prepareToPlay(sampleRate, frames);
    }

    const juce::ScopedLock callbackLock(processor->getCallbackLock());
    if (*context.bypass != 0)
        processor->processBlockBypassed(buffer, midiBuffer);
    else
        processor->processBlock(buffer, midiBuffer);
}

} // namespace AAXClasses
