/*
 * Prints what a render did and what a restore changed. printRenderSummary reduces the input and
 * the output to a peak and an RMS each, taken over all channels together. printRestoreChanges
 * compares its two lists position by position, so both must hold the parameters in the same order.
 */
#include "RenderSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tolvarhost {

namespace {

struct Levels
{
    double peak = 0.0;
    double rms = 0.0;
};

Levels levelsOf(const Audio& audio)
{
    Levels levels;
    double sum = 0.0;
    std::size_t count = 0;
    for (const auto& channel : audio.channels)
        for (float sample : channel)
        {
            levels.peak = std::max(levels.peak, static_cast<double>(std::fabs(sample)));
            // Summed in double, because a float total would lose small squares over a long render.
            sum += static_cast<double>(sample) * sample;
            ++count;
        }
    levels.rms = count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
    return levels;
}

std::string decibels(double level)
{
    // The logarithm of zero is minus infinity, so silence gets a fixed text; the negated test
    // sends NaN the same way. A level of 0.5 prints as -6.0 dBFS.
    if (!(level > 0.0))
        return "-inf dBFS";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f dBFS", 20.0 * std::log10(level));
    return text;
}

void printLevels(const char* what, const Audio& audio)
{
    const Levels levels = levelsOf(audio);
    std::printf("%s peak %s, rms %s\n", what, decibels(levels.peak).c_str(), decibels(levels.rms).c_str());
}

} // namespace

void printRenderSummary(const RenderRun& run, const Audio& input, const Audio& output)
{
    // The optional parts shrink to empty strings. The temporary string behind the last c_str()
    // lives until printf returns.
    std::printf("rendered %zu frames, %zu channel(s) at %d Hz, blocks of %ld%s%s%s%s\n", output.frames(),
                output.channels.size(), output.sampleRate, run.block, run.how.empty() ? "" : " ", run.how.c_str(),
                run.bypassed ? ", master bypass on" : "", run.outPath.empty() ? "" : (", to " + run.outPath).c_str());
    printLevels("input: ", input);
    printLevels("output:", output);
}

void printRestoreChanges(const std::string& what, const std::vector<ParameterText>& before,
                         const std::vector<ParameterText>& after)
{
    // Collected before printing, because the count comes ahead of the changes.
    std::vector<std::string> changes;
    for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i)
        if (before[i].text != after[i].text)
            changes.push_back(after[i].name + ": " + before[i].text + " -> " + after[i].text);
    std::printf("restored %s: %zu of %zu parameter(s) changed\n", what.c_str(), changes.size(), after.size());
    for (const std::string& change : changes)
        std::printf("  %s\n", change.c_str());
}

} // namespace tolvarhost
