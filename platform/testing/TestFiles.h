// Files that the hosts' tests hand to a host: bytes as they are, and WAV
// files that no WAV library would write.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace tolvartesting {

inline void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// A 16-bit PCM WAV file of silence at any rate, whatever a WAV library would
// allow to be written.
inline void writeSilentWav(const std::string& path, std::uint32_t rate, std::uint16_t channels, std::uint32_t frames)
{
    std::vector<std::uint8_t> bytes;
    auto text = [&](const char* four) { bytes.insert(bytes.end(), four, four + 4); };
    auto word = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    const std::uint32_t data = frames * channels * 2u;
    text("RIFF");
    word(36 + data, 4);
    text("WAVE");
    text("fmt ");
    word(16, 4);
    word(1, 2); // PCM
    word(channels, 2);
    word(rate, 4);
    word(rate * channels * 2u, 4);
    word(channels * 2u, 2);
    word(16, 2);
    text("data");
    word(data, 4);
    bytes.resize(bytes.size() + data, 0);
    writeBytes(path, bytes);
}

} // namespace tolvartesting
