// A small VST 2 host for the probe's tests: loads a probe library the way the
// adapters do, finds its entry and answers the probe's host requests.
#pragma once

#include "probe_control.h"

#include <atomic>
#include <string>

namespace probe_test {

// Library files built beside the tests (generated header).
std::string probeLibraryPath(const std::string& folder); // "main", "Main" or "none"

// One loaded library file; unloaded when destroyed.
class LoadedLibrary
{
public:
    explicit LoadedLibrary(const std::string& path);
    ~LoadedLibrary();
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool loaded() const { return handle != nullptr; }
    // The entry under this name if the module itself exports it, else null
    // (GetProcAddress looks at the module's own exports only).
    VstPluginMainProc entry(const char* name) const;
    // Any export of the module itself under this name.
    bool exports(const char* name) const;

private:
    void* handle = nullptr;
};

// What the test host answers and what it saw. Plain fixed storage: the host
// is called from processReplacing, which the allocation test watches.
struct HostLog
{
    static constexpr int kCapacity = 256;
    std::atomic<int> count{0};
    VstInt32 opcodes[kCapacity] = {};
    bool duringEntry[kCapacity] = {};
};

extern HostLog hostLog;
extern bool hostGivesTime;     // audioMasterGetTime answers &hostTime, else null
extern VstTimeInfo hostTime;
extern std::atomic<bool> insideEntry; // set by callEntry around the entry call

constexpr const char* kHostVendor = "ProbeHost";

// The host callback: version 2, "supplyIdle" can-do 1, the vendor string
// kHostVendor, the time record per hostGivesTime; everything else 0.
VstIntPtr VSTCALLBACK testHost(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                               float opt);

// Clears the log and the time answer, and resets the probe.
void resetHost();

// Calls an entry with testHost, marking the call in the log.
AEffect* callEntry(VstPluginMainProc entry);

// Loads the "main" library and keeps it loaded for the test's life.
class ProbeFixtureLibrary
{
public:
    ProbeFixtureLibrary() : library(probeLibraryPath("main")) {}
    AEffect* create() { return callEntry(library.entry("main")); }
    LoadedLibrary library;
};

inline VstIntPtr dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                          void* ptr = nullptr, float opt = 0.0f)
{
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

} // namespace probe_test
