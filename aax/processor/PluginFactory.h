// The factory through which the AAX glue creates the module's processor.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();
