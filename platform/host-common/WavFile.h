// Audio files read and written through libsndfile, held as one vector of
// samples per channel.
#pragma once

#include <string>
#include <vector>

namespace tolvarhost {

struct Audio
{
    int sampleRate = 48000;
    std::vector<std::vector<float>> channels;

    std::size_t frames() const { return channels.empty() ? 0 : channels.front().size(); }
};

bool readWav(const std::string& path, Audio* audio, std::string* error);
// 32-bit float WAV.
bool writeWav(const std::string& path, const Audio& audio, std::string* error);

} // namespace tolvarhost
