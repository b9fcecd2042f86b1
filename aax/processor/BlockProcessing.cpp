// One audio block through the core, on the host's audio thread: MIDI events,
// the time information that the core reads back through the host callback,
// and processReplacing in place on the output channels. Nothing here
// allocates: the event list and its records were made by the constructor.
#include "processor/TolvarAudioProcessor.h"

#include <cstring>

namespace
{
constexpr double slowestTempo = 5.0;    // exclusive
constexpr double fastestTempo = 1000.0; // exclusive
constexpr int shortMessageBytes = 4;
constexpr int coreInputPointers = 4;
constexpr int coreOutputPointers = 2;
} // namespace

void TolvarAudioProcessor::fillEventList (const juce::MidiBuffer& midiMessages)
{
    auto** slots = eventSlots();
    int count = 0;

    for (const auto message : midiMessages)
    {
        if (count >= eventCapacity)
            break;

        auto* record = reinterpret_cast<VstMidiEvent*> (slots[count]);
        std::memset (record, 0, sizeof (VstMidiEvent));
        record->type = kVstMidiType;
        record->byteSize = static_cast<VstInt32> (sizeof (VstMidiEvent));
        record->deltaFrames = message.samplePosition;

        // Longer messages (system exclusive) are not passed on; the record
        // is taken by the next event.
        if (message.numBytes <= shortMessageBytes)
        {
            std::memcpy (record->midiData, message.data, static_cast<std::size_t> (message.numBytes));
            ++count;
        }
    }

    eventBuffer->numEvents = count;
}

void TolvarAudioProcessor::updateTimeInfo()
{
    auto* playHead = getPlayHead();

    if (playHead == nullptr)
        return;

    // Only what the time information carries is asked for. A field the host
    // leaves unset reads as the AAX play head reports it without a host
    // value: no tempo (the previous one stays), position 0, stopped.
    const auto position = playHead->getPosition();
    const double bpm = position ? position->getBpm().orFallback (0.0) : 0.0;
    const bool playing = position && position->getIsPlaying();
    timeInfo.ppqPos = position ? position->getPpqPosition().orFallback (0.0) : 0.0;

    if (bpm > slowestTempo && bpm < fastestTempo)
        timeInfo.tempo = bpm;

    if (timeInfo.ppqPos != 0.0)
        timeInfo.flags |= kVstPpqPosValid;
    else
        timeInfo.flags &= ~kVstPpqPosValid;

    const bool wasPlaying = (timeInfo.flags & kVstTransportPlaying) != 0;

    if (playing != wasPlaying)
    {
        timeInfo.flags |= kVstTransportChanged;

        if (playing)
            timeInfo.flags |= kVstTransportPlaying;
        else
            timeInfo.flags &= ~kVstTransportPlaying;
    }
}

void TolvarAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    const int numSamples = buffer.getNumSamples();
    const int bufferChannels = buffer.getNumChannels();
    const int inputChannels = juce::jmin (getTotalNumInputChannels(), bufferChannels);
    const int outputChannels = juce::jmin (getTotalNumOutputChannels(), bufferChannels);

    for (int channel = inputChannels; channel < outputChannels; ++channel)
        buffer.clear (channel, 0, numSamples);

    // The module declares no MIDI input: blocks nearly always come without
    // events, and an empty list needs no walk.
    if (midiMessages.isEmpty())
        eventBuffer->numEvents = 0;
    else
        fillEventList (midiMessages);

    if (eventBuffer->numEvents > 0 && coreEffect != nullptr)
        dispatchToCore (effProcessEvents, 0, 0, eventBuffer);

    updateTimeInfo();

    if (bufferChannels > 0)
    {
        float* const first = buffer.getWritePointer (0);
        float* const secondInput = inputChannels >= 2 ? buffer.getWritePointer (1) : first;
        float* const secondOutput = outputChannels >= 2 ? buffer.getWritePointer (1) : first;

        float* inputs[coreInputPointers] = { first, secondInput, first, first };
        float* outputs[coreOutputPointers] = { first, secondOutput };

        // A record without processReplacing leaves the copied input.
        if (coreEffect != nullptr && coreEffect->processReplacing != nullptr)
            coreEffect->processReplacing (coreEffect, inputs, outputs, numSamples);
    }

    timeInfo.flags &= ~kVstTransportChanged;
}
