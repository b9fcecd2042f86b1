// Whether a shared library is mapped into this process now, for tests that
// check when a module frees its core. Asked without loading it: on POSIX
// with RTLD_NOLOAD (whose reference is given back at once), on Windows by
// the module's full path.
#pragma once

#include "WindowsPath.h"

#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace tolvartesting {

inline bool isLibraryLoaded(const std::string& path)
{
#ifdef _WIN32
    HMODULE module = nullptr;
    return GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, windowsPathOf(path).c_str(), &module) != 0;
#else
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    dlclose(handle);
    return true;
#endif
}

inline bool isLibraryLoaded(const std::filesystem::path& path)
{
    return isLibraryLoaded(path.string());
}

} // namespace tolvartesting
