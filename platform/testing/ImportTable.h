// A PE module's import table: the slots through which its calls into other
// DLLs go. A test rewrites a slot to stand in front of a system call that
// the code linked into a module makes (Windows trees only).
#pragma once

#ifdef _WIN32

#include <windows.h>
#include <psapi.h>

#include <cstring>
#include <vector>

namespace tolvartesting {

// Calls visit(name, slot) for each function the module imports by name.
template <typename Visit>
void forEachImportSlot(HMODULE module, Visit&& visit)
{
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0)
        return;
    for (auto* library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         library->Name != 0; ++library)
    {
        if (library->OriginalFirstThunk == 0)
            continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots)
        {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            visit(reinterpret_cast<const char*>(byName->Name), reinterpret_cast<void**>(&slots->u1.Function));
        }
    }
}

inline void writeImportSlot(void** slot, void* function)
{
    DWORD protection = 0;
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
    *slot = function;
    VirtualProtect(slot, sizeof *slot, protection, &protection);
}

// Points the module's calls of the named function at replacement; answers
// the function they reached before (null when the module does not import it).
inline void* replaceImport(HMODULE module, const char* name, void* replacement)
{
    void* before = nullptr;
    forEachImportSlot(module, [&](const char* imported, void** slot) {
        if (std::strcmp(imported, name) != 0)
            return;
        before = *slot;
        writeImportSlot(slot, replacement);
    });
    return before;
}

// The modules loaded in the process that are not the system's (those in
// Windows' own folder): the program and the DLLs of the build.
inline std::vector<HMODULE> ownModules()
{
    HMODULE modules[1024];
    DWORD bytes = 0;
    if (!K32EnumProcessModules(GetCurrentProcess(), modules, sizeof modules, &bytes))
        return {};
    char system[MAX_PATH] = {};
    const UINT systemLength = GetWindowsDirectoryA(system, MAX_PATH);
    std::vector<HMODULE> own;
    for (DWORD i = 0; i < bytes / sizeof(HMODULE) && i < 1024; ++i)
    {
        char path[MAX_PATH] = {};
        GetModuleFileNameA(modules[i], path, MAX_PATH);
        if (systemLength == 0 || _strnicmp(path, system, systemLength) != 0)
            own.push_back(modules[i]);
    }
    return own;
}

} // namespace tolvartesting

#endif
