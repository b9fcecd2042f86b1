// What the RTAS module's benchmark programs share: the module opened by the
// DAE host stand-in, with the host's quantum set and the equaliser found by
// its bare name, and a process of one of its types with the core that this
// process loaded.
#pragma once

#include <cstdint>
#include <memory>

#include "DAEHost.h"
#include "vst2/vst2.h"

// Effect types in the order the module lists them.
enum BenchTypeIndex : int32_t { kBenchStereoType = 1, kBenchAudioSuiteType = 2 };

struct SBenchProcess {
    std::unique_ptr<DAEHostProcess> host;
    AEffect* core = nullptr;
    int32_t quantum = 0; // frames per core call (real-time types)
};

class CBenchModule {
public:
    explicit CBenchModule(int32_t quantum);
    ~CBenchModule();

    // A process of the type with its core; on failure the core is null and
    // the error stream says what did not open.
    SBenchProcess CreateProcess(BenchTypeIndex type);

private:
    DAEHost fHost;
    bool fOpen = false;
};
