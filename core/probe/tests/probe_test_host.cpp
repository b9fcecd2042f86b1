/*
 * Plays the host side for the probe's tests: loads a library, finds its entry and passes it
 * testHost as callback. The probe's requests arrive in testHost, which logs them in fixed globals
 * and answers from them. callEntry raises insideEntry around the entry, so the log tells requests
 * made during creation from later ones. The globals outlive a test, so resetHost has to run before
 * each.
 */
#include "probe_test_host.h"

#include "WindowsPath.h"
#include "probe_test_paths.h"
#include "windows.h"

#include <cstring>

namespace probe_test {

HostLog hostLog;
bool hostGivesTime = false;
VstTimeInfo hostTime{};
std::atomic<bool> insideEntry{false};

std::string probeLibraryPath(const std::string& folder)
{
    if (folder == "main")
        return kProbeMainPath;
    if (folder == "Main")
        return kProbeMainCapitalPath;
    return kProbeNoEntryPath;
}

LoadedLibrary::LoadedLibrary(const std::string& path) : handle(LoadLibraryA(tolvartesting::windowsPathOf(path).c_str()))
{
}

LoadedLibrary::~LoadedLibrary()
{
    if (handle)
        FreeLibrary(static_cast<HMODULE>(handle));
}

bool LoadedLibrary::exports(const char* name) const
{
    return handle && GetProcAddress(static_cast<HMODULE>(handle), name) != nullptr;
}

VstPluginMainProc LoadedLibrary::entry(const char* name) const
{
    if (!handle)
        return nullptr;
    // Through a function type without arguments, as a cast of FARPROC is meant to go.
    const FARPROC found = GetProcAddress(static_cast<HMODULE>(handle), name);
    return reinterpret_cast<VstPluginMainProc>(reinterpret_cast<void (*)()>(found));
}

VstIntPtr VSTCALLBACK testHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float)
{
    // fetch_add gives each request its own slot, even from several threads. The count runs on past
    // kCapacity: request 257 is counted but not stored.
    const int slot = hostLog.count.fetch_add(1);
    if (slot < HostLog::kCapacity)
    {
        hostLog.opcodes[slot] = opcode;
        hostLog.duringEntry[slot] = insideEntry.load();
    }
    switch (opcode)
    {
    case audioMasterVersion:
        return 2;
    case audioMasterGetTime:
        return hostGivesTime ? reinterpret_cast<VstIntPtr>(&hostTime) : 0;
    case audioMasterGetVendorString:
        if (ptr)
            std::strcpy(static_cast<char*>(ptr), kHostVendor);
        return 0;
    case audioMasterCanDo:
        return ptr && std::strcmp(static_cast<const char*>(ptr), "supplyIdle") == 0 ? 1 : 0;
    default:
        return 0;
    }
}

void resetHost()
{
    // Old opcodes stay in their slots; only entries below count are valid.
    hostLog.count = 0;
    hostGivesTime = false;
    hostTime = VstTimeInfo{};
    probe::reset();
}

AEffect* callEntry(VstPluginMainProc entry)
{
    if (!entry)
        return nullptr;
    insideEntry = true;
    AEffect* effect = entry(&testHost);
    insideEntry = false;
    return effect;
}

} // namespace probe_test
