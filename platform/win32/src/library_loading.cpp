#include <windows.h>

#include "library_search.h"
#include "loaded_objects.h"
#include "module_counts.h"

#include <dlfcn.h>
#include <elf.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

using namespace tolvar::win32;

namespace {

#if defined(__x86_64__)
constexpr unsigned char kOwnElfClass = ELFCLASS64;
constexpr uint16_t kOwnMachine = EM_X86_64;
#elif defined(__i386__)
constexpr unsigned char kOwnElfClass = ELFCLASS32;
constexpr uint16_t kOwnMachine = EM_386;
#else
#error "the Win32 subset is built for x86-64 and i386 only"
#endif

constexpr size_t kElfMachineOffset = 18;
constexpr size_t kElfHeaderPrefix = 20;

// Below this a "name" is an ordinal (MAKEINTRESOURCE), never a pointer.
constexpr uintptr_t kFirstNamePointer = 0x10000;

// A file of another format or architecture is a bad image (193); a library
// of ours that still fails to load (a dependency or symbol missing) is
// reported as a module not found (126), as Windows does for dependencies.
bool isLoadableImage(const std::string& path)
{
    unsigned char header[kElfHeaderPrefix] = {};
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    if (got != sizeof header || std::memcmp(header, ELFMAG, SELFMAG) != 0)
        return false;
    uint16_t machine = static_cast<uint16_t>(header[kElfMachineOffset] | (header[kElfMachineOffset + 1] << 8));
    return header[EI_CLASS] == kOwnElfClass && machine == kOwnMachine;
}

// A dlopen reference to an object that is already mapped, for dlsym.
void* openLoaded(const LoadedObject& object)
{
    if (object.isExecutable)
        return dlopen(nullptr, RTLD_LAZY);
    return dlopen(object.loaderName.c_str(), RTLD_LAZY | RTLD_NOLOAD);
}

} // namespace

extern "C" {

HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName)
{
    if (lpLibFileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string path;
    if (!findLibraryFile(lpLibFileName, path)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        SetLastError(isLoadableImage(path) ? ERROR_MOD_NOT_FOUND : ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    HMODULE module = moduleOfDlHandle(handle);
    if (module == nullptr) {
        dlclose(handle);
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    if (void* duplicate = countLoad(module, handle))
        dlclose(duplicate);
    return module;
}

// Modules that LoadLibraryA did not open are the process loader's: freeing
// them succeeds and changes nothing.
BOOL WINAPI FreeLibrary(HMODULE hLibModule)
{
    if (hLibModule == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    void* handleToClose = nullptr;
    if (releaseCount(hLibModule, &handleToClose) == ReleaseResult::Released) {
        if (handleToClose != nullptr)
            dlclose(handleToClose);
        return TRUE;
    }
    LoadedObject object;
    if (!findLoadedObject(hLibModule, object)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

// Only the module's own exports: dlsym would also answer with a name that a
// library it depends on exports.
FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName)
{
    if (hModule == nullptr || lpProcName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (reinterpret_cast<uintptr_t>(lpProcName) < kFirstNamePointer) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    LoadedObject object;
    void* handle = findLoadedObject(hModule, object) ? openLoaded(object) : nullptr;
    if (handle == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    void* symbol = dlsym(handle, lpProcName);
    dlclose(handle);
    if (symbol == nullptr || moduleContaining(symbol) != hModule) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

} // extern "C"
