// Where the plug-in core library lies relative to this module: the rule over
// the module's own Windows path, kept free of system calls so that any
// folder layout can be checked.
#pragma once

#include <cstddef>

constexpr std::size_t corePathCapacity = 1024; // terminating zero included
constexpr const char* coreFileName = "ZRV Tarvine2.dll";
constexpr const char* pluginsFolderMarker = "Plug-Ins"; // compared case-sensitively

struct CoreLocation
{
    char moduleFolder[corePathCapacity];     // with its trailing backslash
    char coreLibraryPath[corePathCapacity];  // handed to LoadLibraryA
    char dllDirectory[corePathCapacity];     // handed to SetDllDirectoryA
};

// From the module's file path: when the module folder holds "Plug-Ins", the
// folder up to the first backslash after it becomes the DLL directory and
// the core is named relative to it; otherwise the core is named inside the
// module folder and the DLL directory is empty. False, with every text of
// `location` empty, when the module path, the core path or the DLL
// directory would not fit into corePathCapacity bytes.
bool locateCore (const char* moduleFilePath, CoreLocation& location);
