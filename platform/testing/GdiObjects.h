// GDI objects and device contexts that the process holds, to see that
// drawing leaks none: the subset's own count, or the system's on Windows;
// -1 where the system does not count them (Wine answers 0 even for a
// process that holds some).
#pragma once

#include <windows.h>
#ifndef _WIN32
#include <win32_testing.h>
#endif

namespace tolvartesting {

inline int gdiObjectsInUse()
{
#ifdef _WIN32
    const DWORD objects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    return objects > 0 ? static_cast<int>(objects) : -1;
#else
    return Win32Testing_GdiObjectCount();
#endif
}

} // namespace tolvartesting
