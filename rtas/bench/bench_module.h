// What the RTAS module's benchmark programs share: the module opened by the
// DAE host stand-in, with the host's quantum set and the equaliser found by
// its bare name, and the core that a process of the module loaded.
#pragma once

#include <cstdint>
#include <memory>

#include "DAEHost.h"
#include "vst2/vst2.h"

// Effect types in the order the module lists them.
enum BenchTypeIndex : int32_t { kBenchStereoType = 1, kBenchAudioSuiteType = 2 };

class CBenchModule {
public:
    explicit CBenchModule(int32_t quantum);
    ~CBenchModule();

    bool IsOpen() const { return fOpen; }
    std::unique_ptr<DAEHostProcess> CreateProcess(int32_t typeIndex);

private:
    DAEHost fHost;
    bool fOpen = false;
};

// The core of a real-time or an AudioSuite process of the module, or null.
AEffect* CoreOfRealTimeProcess(CEffectProcess* process);
AEffect* CoreOfAudioSuiteProcess(CEffectProcess* process);
// The frames per core call of a real-time process.
int32_t QuantumOfRealTimeProcess(CEffectProcess* process);

// Says what failed and answers the exit status of a program that cannot run.
int BenchSetUpFailed(const char* what);
