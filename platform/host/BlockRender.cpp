/*
 * Feeds a whole signal through a plug-in instance block by block while moving the transport along.
 * The position is set before each process call, so the instance sees the place of the block it is
 * given. Output gathers in separate buffers and replaces the input after the last block.
 */
#include "BlockRender.h"

#include <algorithm>
#include <cmath>

namespace tolvarhost {

namespace {

// The transport's tick position at a sample of a song that starts at 0.
std::int64_t ticksAt(std::size_t sample, double sampleRate, double tempo)
{
    if (sampleRate <= 0.0)
        return 0;
    const double quarters = static_cast<double>(sample) / sampleRate * tempo / 60.0;
    // One second at 120 beats a minute is two quarters, so sample 48000 at 48000 Hz gives twice
    // kAAX_TicksPerQuarter.
    return std::llround(quarters * static_cast<double>(kAAX_TicksPerQuarter));
}

} // namespace

void renderInBlocks(aaxhost::HostedInstance& instance, Audio& audio, long block)
{
    const std::size_t channels = audio.channels.size();
    const std::size_t step = static_cast<std::size_t>(std::max(block, 1L));
    std::vector<std::vector<float>> output(channels, std::vector<float>(audio.frames()));
    std::vector<float*> in(channels), out(channels);
    aaxhost::TransportState& transport = instance.context().transport();
    transport.playing = true;
    transport.tempo = kRenderTempo;
    for (std::size_t start = 0; start < audio.frames(); start += step)
    {
        // The last block may be shorter: 1000 samples in blocks of 512 go as 512 and 488.
        const std::size_t frames = std::min(step, audio.frames() - start);
        for (std::size_t c = 0; c < channels; ++c)
        {
            in[c] = audio.channels[c].data() + start;
            out[c] = output[c].data() + start;
        }
        transport.sampleLocation = static_cast<std::int64_t>(start);
        transport.ticks = ticksAt(start, audio.sampleRate, kRenderTempo);
        instance.process(in.data(), out.data(), static_cast<std::int32_t>(frames));
    }
    transport.playing = false;
    audio.channels = std::move(output);
}

} // namespace tolvarhost
