/*
 * Answers which module a name or address belongs to, and which file a module came from. A handle
 * request passes through flag checks, then lookup among the mapped objects, and only then touches
 * the counts, so a failed request changes no count and leaves the output null.
 */
#include <windows.h>

#include "loaded_objects.h"
#include "module_counts.h"
#include "paths.h"

#include <cstring>

using namespace tolvar::win32;

namespace {

constexpr DWORD kKnownModuleFlags = GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT |
                                    GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS;

bool validModuleFlags(DWORD flags)
{
    const DWORD pinAndUnchanged = GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    // Unknown bits are refused, and so is asking to pin and to leave the count unchanged at once.
    return (flags & ~kKnownModuleFlags) == 0 && (flags & pinAndUnchanged) != pinAndUnchanged;
}

HMODULE moduleNamed(DWORD flags, LPCSTR name)
{
    // Tested before the null check: here the name is an address, and a null one must not turn into
    // the executable.
    if ((flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) != 0)
        return moduleContaining(name);
    if (name == nullptr)
        return executableModule();
    LoadedObject object;
    return findLoadedObjectByName(name, object) ? object.module : nullptr;
}

} // namespace

extern "C" {

BOOL WINAPI GetModuleHandleExA(DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule)
{
    if (phModule == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *phModule = nullptr;
    if (!validModuleFlags(dwFlags)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    HMODULE module = moduleNamed(dwFlags, lpModuleName);
    if (module == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    // Pinning or counting affects only modules in the registry; for others the handle is still
    // returned with success.
    if ((dwFlags & GET_MODULE_HANDLE_EX_FLAG_PIN) != 0)
        pinModule(module);
    else if ((dwFlags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT) == 0)
        countReference(module);
    *phModule = module;
    return TRUE;
}

// A buffer too small for the path gets as much as fits and a terminating
// zero; the answer is then nSize with ERROR_INSUFFICIENT_BUFFER.
DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize)
{
    LoadedObject object;
    if (!findLoadedObject(hModule != nullptr ? hModule : executableModule(), object)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (lpFilename == nullptr && nSize > 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string path = toWindowsPath(object.path);
    // A null buffer with size 0 gets this far. Leaving here also keeps nSize - 1 below from
    // wrapping around.
    if (nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // The terminator needs room too. A path of 10 characters in a buffer of 10 is cut to 9 and
    // answers 10; in a buffer of 11 it fits and also answers 10.
    if (path.size() >= nSize) {
        std::memcpy(lpFilename, path.data(), nSize - 1);
        lpFilename[nSize - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    std::memcpy(lpFilename, path.c_str(), path.size() + 1);
    // Success is set explicitly because the length alone cannot tell a full answer from a cut one.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}

} // extern "C"
