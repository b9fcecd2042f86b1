// The process kind of the host library's process that owns a wrapper.
#pragma once

#include <cstdint>

class CEffectProcess;

// AudioSuite or real time, as the library copied it from the effect type; a
// wrapper without an owner counts as real time.
bool IsAudioSuiteOwner(const CEffectProcess* owner);
