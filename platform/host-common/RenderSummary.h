// The lines both hosts print after a render, so that the two modules can be
// compared on the same file: what was rendered and how, and the level of
// what went in and what came out.
#pragma once

#include "WavFile.h"

#include <string>
#include <vector>

namespace tolvarhost {

struct RenderRun
{
    long block = 0;
    std::string how;     // further words on the run ("with the transport playing at 120 bpm")
    bool bypassed = false;
    std::string outPath; // empty: nothing written
};

void printRenderSummary(const RenderRun& run, const Audio& input, const Audio& output);

// The texts of every parameter before and after a restore, by name; prints
// how many changed and each change.
struct ParameterText
{
    std::string name;
    std::string text;
};
void printRestoreChanges(const std::string& what, const std::vector<ParameterText>& before,
                         const std::vector<ParameterText>& after);

} // namespace tolvarhost
