/*
 * Hands out a new processor, which the caller then owns.
 */
#include "processor/PluginFactory.h"

#include "processor/TolvarAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TolvarAudioProcessor();
}
