// Audio through an instance as a playing host sends it: blocks of the
// host's size, with the transport running from the first sample at a fixed
// tempo, so a core that follows the song position sees it move.
#pragma once

#include "WavFile.h"
#include "aax_host/HostedInstance.h"

namespace tolvarhost {

constexpr double kRenderTempo = 120.0;

// Replaces the audio's samples with the instance's output. The audio has
// as many channels as the instance; block is at least 1.
void renderInBlocks(aaxhost::HostedInstance& instance, Audio& audio, long block);

} // namespace tolvarhost
