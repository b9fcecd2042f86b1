// Finds the plug-in core library next to this module, loads it and creates
// the core's effect record. Every failure is told in a modal message box,
// after which the processor runs without a core.
#include "processor/TolvarAudioProcessor.h"

#include "processor/CoreHostCallback.h"
#include "processor/CorePath.h"

#include <cstdio>

namespace
{
constexpr std::size_t messageCapacity = 256;
constexpr DWORD moduleLookUpByAddress = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
// ERROR_FILENAME_EXCED_RANGE: given when the core path or the DLL directory
// would not fit the loader's path buffers, so no path is cut short.
constexpr DWORD pathTooLongError = 206;

// Any object of this module serves to find the module by address.
const char moduleAnchor = 0;

void showLoaderMessage (const char* text)
{
    MessageBoxA (nullptr, text, "", MB_OK);
}

void showLoadFailure (DWORD error)
{
    char text[messageCapacity];
    std::snprintf (text, sizeof text, "Cant Load %s code=%d", coreFileName, static_cast<int> (error));
    showLoaderMessage (text);
}

void showError (const char* format, DWORD error)
{
    char text[messageCapacity];
    std::snprintf (text, sizeof text, format, static_cast<int> (error));
    showLoaderMessage (text);
}

// Fills `location` from this module's own path and sets the DLL directory.
// False when a path would not fit.
bool prepareCoreLocation (CoreLocation& location)
{
    HMODULE self = nullptr;

    if (! GetModuleHandleExA (moduleLookUpByAddress, &moduleAnchor, &self))
    {
        showError ("Get module failed err=%d", GetLastError());
        return true; // goes on with the empty core path, the DLL directory not set
    }

    char modulePath[corePathCapacity] = {};
    const DWORD pathLength = GetModuleFileNameA (self, modulePath, static_cast<DWORD> (sizeof modulePath));

    // A path that fills the whole buffer has been cut short.
    if (pathLength >= sizeof modulePath || ! locateCore (modulePath, location))
        return false;

    if (! SetDllDirectoryA (location.dllDirectory))
        showError ("SetDllDirectory failed err=%d", GetLastError());

    return true;
}

VstPluginMainProc findEntry (HMODULE module)
{
    FARPROC entry = GetProcAddress (module, "main");

    if (entry == nullptr)
        entry = GetProcAddress (module, "Main");

    // Through the generic function type, which any function type converts to.
    return reinterpret_cast<VstPluginMainProc> (reinterpret_cast<void (*)()> (entry));
}
} // namespace

bool TolvarAudioProcessor::loadPluginCore()
{
    coreEffect = nullptr;

    CoreLocation location {};

    if (! prepareCoreLocation (location))
    {
        showLoadFailure (pathTooLongError);
        return false;
    }

    coreModule = LoadLibraryA (location.coreLibraryPath);

    if (coreModule == nullptr)
    {
        showLoadFailure (GetLastError());
        return false;
    }

    coreEntry = findEntry (coreModule);

    if (coreEntry != nullptr)
        coreEffect = coreEntry (coreHostCallback);

    if (coreEffect == nullptr)
    {
        showLoaderMessage ("Plug-in core lib failed to load.");
        return false;
    }

    coreEffect->resvd1 = reinterpret_cast<VstIntPtr> (this);
    return true;
}
