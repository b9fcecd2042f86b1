// Generated input signals: "noise" (white, fixed seed), "sweep" (log sine
// sweep 20 Hz to 20 kHz), "sine" (1 kHz) and "impulse".
#pragma once

#include "WavFile.h"

#include <string>

namespace tolvarhost {

const char* testSignalNames();
// False for a name that is none of these.
bool makeTestSignal(const std::string& name, int channels, int sampleRate, std::size_t frames, Audio* audio);

} // namespace tolvarhost
