// Whether a shared library is mapped into this process now, for tests that
// check when the processor frees its core. Plain POSIX, so programs with and
// without JUCE share it.
#pragma once

#include <dlfcn.h>

#include <string>

namespace aaxtest {

// Asking with RTLD_NOLOAD takes a reference when the library is there,
// which is given back at once.
inline bool isLibraryLoaded (const std::string& path)
{
    void* handle = dlopen (path.c_str(), RTLD_NOW | RTLD_NOLOAD);

    if (handle == nullptr)
        return false;

    dlclose (handle);
    return true;
}

} // namespace aaxtest
