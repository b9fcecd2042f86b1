// What the conformance suites of both modules check the same way: audio
// that is finite and free of subnormals, test input, the grid of rates and
// block sizes a validator runs, and the resources a process holds.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#if defined(__linux__)
#include <dirent.h>
#endif

namespace tolvartesting {

constexpr double kValidatorRates[] = {44100.0, 48000.0, 88200.0, 96000.0, 192000.0};
constexpr int kValidatorBlocks[] = {1, 16, 64, 512, 1024, 4096};

// The index of the first sample that is not a finite normal number or zero,
// or -1 when every sample is one.
inline long firstBadSample(const std::vector<float>& samples)
{
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        const int kind = std::fpclassify(samples[i]);
        if (kind != FP_NORMAL && kind != FP_ZERO)
            return static_cast<long>(i);
    }
    return -1;
}

// An impulse, then noise, then silence: the silence is where a filter's
// decaying state would fall into subnormals.
inline std::vector<float> validatorInput(std::size_t frames, std::uint32_t seed)
{
    std::vector<float> signal(frames, 0.0f);
    const std::size_t noiseEnd = frames / 2;
    std::uint32_t state = seed;
    for (std::size_t i = 0; i < noiseEnd; ++i)
    {
        state = state * 1664525u + 1013904223u;
        signal[i] = 0.5f * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
    }
    if (!signal.empty())
        signal[0] = 1.0f;
    return signal;
}

// A small fixed-seed generator of values from 0 to 1.
class ValueSequence
{
public:
    explicit ValueSequence(std::uint32_t seed) : state_(seed) {}
    double next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / 16777215.0;
    }

private:
    std::uint32_t state_;
};

#if defined(__linux__)
// What the process holds from the system: mapped files, open descriptors
// and resident memory, as Linux's process file system tells them.
struct ProcessResources
{
    long mappings = 0;
    long descriptors = 0;
    long residentKilobytes = 0;
};

inline ProcessResources processResources()
{
    ProcessResources resources;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        ++resources.mappings;
    if (DIR* folder = opendir("/proc/self/fd"))
    {
        while (readdir(folder) != nullptr)
            ++resources.descriptors;
        closedir(folder);
    }
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            std::istringstream(line.substr(6)) >> resources.residentKilobytes;
    return resources;
}
#endif

} // namespace tolvartesting
