// What both hosts run and hold: the sample rates of AAX and DAE hosts, and
// the longest render they keep in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tolvarhost {

constexpr long kHostSampleRates[] = {44100, 48000, 88200, 96000, 176400, 192000};

// 2^25 frames: about 11.6 minutes at 48 kHz, 3 minutes at 192 kHz.
constexpr std::size_t kMaxRenderFrames = std::size_t(1) << 25;
// More than any configuration of either module; a file's header can claim
// any count.
constexpr int kMaxWavChannels = 64;

inline bool isHostSampleRate(long rate)
{
    for (long known : kHostSampleRates)
        if (rate == known)
            return true;
    return false;
}

inline std::string hostSampleRatesText()
{
    std::string text;
    for (long known : kHostSampleRates)
        text += (text.empty() ? "" : ", ") + std::to_string(known);
    return text + " Hz";
}

} // namespace tolvarhost
