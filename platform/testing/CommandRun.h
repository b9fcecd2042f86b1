// A command-line program run as a user runs it, for tests of the hosts: its
// exit code and everything it printed, standard output and error together.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace tolvartesting {

struct CommandRun
{
    int exitCode = -1; // -1: it did not exit by itself (a signal ended it)
    std::string output;
};

inline std::string shellQuoted(const std::string& word)
{
    std::string text = "'";
    for (char c : word)
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

inline CommandRun runCommand(const std::string& program, const std::vector<std::string>& words)
{
    std::string command = shellQuoted(program);
    for (const std::string& word : words)
        command += " " + shellQuoted(word);
    command += " 2>&1";
    CommandRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, got);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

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
