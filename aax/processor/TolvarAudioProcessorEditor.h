// The processor's JUCE editor. The AAX GUI shows the core's own editor in
// the host's window instead, so this one is never asked for and draws
// nothing.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class TolvarAudioProcessor;

class TolvarAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int defaultWidth = 400;
    static constexpr int defaultHeight = 300;

    explicit TolvarAudioProcessorEditor (TolvarAudioProcessor& owner);

    TolvarAudioProcessor& tolvarProcessor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TolvarAudioProcessorEditor)
};
