/*
 * Keeps a count and one dlopen handle for each module, in a map guarded by one mutex. A handle
 * enters through countLoad and leaves through releaseCount, and whichever handle is surplus goes
 * back to the caller to close once the lock is dropped.
 */
#include "module_counts.h"

#include <map>
#include <mutex>

namespace tolvar::win32 {

namespace {

struct CountedModule {
    void* handle = nullptr;
    unsigned count = 0;
    bool pinned = false;
};

struct ModuleCounts {
    std::mutex mutex;
    std::map<HMODULE, CountedModule> modules;
};

// Never destroyed: libraries unloaded at exit may still free what they hold.
ModuleCounts& counts()
{
    static ModuleCounts* instance = new ModuleCounts;
    return *instance;
}

} // namespace

void* countLoad(HMODULE module, void* handle)
{
    ModuleCounts& registry = counts();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // The first load creates the entry and keeps its handle. A second load raises the count to 2
    // and gives its own handle back, so one release leaves the module open and the next closes it.
    CountedModule& entry = registry.modules[module];
    ++entry.count;
    if (entry.handle == nullptr) {
        entry.handle = handle;
        return nullptr;
    }
    return handle;
}

void countReference(HMODULE module)
{
    ModuleCounts& registry = counts();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto found = registry.modules.find(module);
    if (found != registry.modules.end())
        ++found->second.count;
}

void pinModule(HMODULE module)
{
    ModuleCounts& registry = counts();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto found = registry.modules.find(module);
    if (found != registry.modules.end())
        found->second.pinned = true;
}

ReleaseResult releaseCount(HMODULE module, void** handleToClose)
{
    *handleToClose = nullptr;
    ModuleCounts& registry = counts();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto found = registry.modules.find(module);
    if (found == registry.modules.end())
        return ReleaseResult::NotCounted;
    CountedModule& entry = found->second;
    // A pinned module reports success but its count stays put, so the entry is never erased and
    // its handle never handed out.
    if (entry.pinned)
        return ReleaseResult::Released;
    // The handle is copied out before the erase, which destroys the entry it is read from.
    if (--entry.count == 0) {
        *handleToClose = entry.handle;
        registry.modules.erase(found);
    }
    return ReleaseResult::Released;
}

} // namespace tolvar::win32
