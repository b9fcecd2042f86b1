// What the dynamic loader has mapped. A module handle is the base address of
// a loaded object, as on Windows, so every object has one, whoever loaded it.
#ifndef TOLVAR_WIN32_LOADED_OBJECTS_H
#define TOLVAR_WIN32_LOADED_OBJECTS_H

#include <windows.h>

#include <string>
#include <vector>

namespace tolvar::win32 {

struct LoadedObject {
    HMODULE module = nullptr;
    std::string loaderName; // the name the loader knows it by ("" for the executable)
    std::string path;       // absolute POSIX path
    bool isExecutable = false;
};

// The object that holds the address, or null.
HMODULE moduleContaining(const void* address);

// The object whose handle is module; false when none is mapped there.
bool findLoadedObject(HMODULE module, LoadedObject& found);

// The first object, in load order, that a GetModuleHandle name denotes:
// a path names that file; a bare name matches the file name, ignoring case.
bool findLoadedObjectByName(const char* name, LoadedObject& found);

HMODULE executableModule();

// The handle of an object opened with dlopen.
HMODULE moduleOfDlHandle(void* handle);

} // namespace tolvar::win32

#endif
