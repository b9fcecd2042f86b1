// The editor's window class, registered once for the whole library on the
// first editor that opens, and unregistered when the last equaliser instance
// goes away (or, failing that, when the library is unloaded). Main thread.
#pragma once

#include <windows.h>

namespace tarvine {

class EditorWindowClass
{
public:
    static const char* name();
    // The module handle of this library: windows of our class carry it.
    static HINSTANCE instance();

    static void addUser();
    static void removeUser();
    static bool ensureRegistered(WNDPROC procedure);
};

} // namespace tarvine
