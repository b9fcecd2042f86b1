/*
 * Gives the editor its size in the constructor, as JUCE expects of every editor.
 */
#include "processor/TolvarAudioProcessorEditor.h"

#include "processor/TolvarAudioProcessor.h"

TolvarAudioProcessorEditor::TolvarAudioProcessorEditor (TolvarAudioProcessor& owner)
    : juce::AudioProcessorEditor (&owner), tolvarProcessor (owner)
{
    setSize (defaultWidth, defaultHeight);
}
