// Resolved at every call, so that a host without DAE.DLL (or a test that
// swaps it) still gets a module that loads; the answer is then left alone.
#include "FicGestalt.h"

#include "windows.h"

namespace {
typedef int32_t (*FicGestaltProc)(OSType selector, int32_t* answer);
}

int32_t FicGestalt(OSType selector, int32_t* answer)
{
    HMODULE dll = LoadLibraryA(DAE_DLL_NAME);
    if (dll == nullptr)
        return kDAEServiceUnavailable;
    FARPROC found = GetProcAddress(dll, "FicGestalt");
    int32_t result = kDAEServiceUnavailable;
    if (found != nullptr)
        result = reinterpret_cast<FicGestaltProc>(reinterpret_cast<void*>(found))(selector, answer);
    FreeLibrary(dll);
    return result;
}
