/*
 * Lists the objects the dynamic loader has mapped and finds one by handle, name, address or dlopen
 * handle. Every lookup walks the loader's list anew, so nothing is cached that a later dlopen or
 * dlclose could make stale. Handles computed from program headers must equal the bases dladdr
 * reports, because callers compare the two.
 */
#include "loaded_objects.h"

#include "paths.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace tolvar::win32 {

namespace {

// Carries the page mask and the executable's header address into the dl_iterate_phdr callback, and
// the collected objects out of it.
struct ObjectList {
    std::vector<LoadedObject> objects;
    uintptr_t pageMask;
    const void* executableHeaders;
};

// The start of the object's first mapping, which is what dladdr reports as
// its base: the first loadable segment rounded down to a page.
HMODULE baseOf(const dl_phdr_info* info, uintptr_t pageMask)
{
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        if (info->dlpi_phdr[i].p_type == PT_LOAD) {
            // With 4096-byte pages, a load address of 0x70000000 and a segment at 0x1234 give
            // 0x70001234, masked to 0x70001000.
            uintptr_t start = info->dlpi_addr + info->dlpi_phdr[i].p_vaddr;
            return reinterpret_cast<HMODULE>(start & pageMask);
        }
    }
    return nullptr;
}

int collectObject(dl_phdr_info* info, size_t, void* data)
{
    auto* list = static_cast<ObjectList*>(data);
    LoadedObject object;
    object.module = baseOf(info, list->pageMask);
    object.loaderName = info->dlpi_name != nullptr ? info->dlpi_name : "";
    // The executable is known by the address of its program headers, which does not depend on the
    // name the loader gives it.
    object.isExecutable = info->dlpi_phdr == list->executableHeaders;
    if (object.module != nullptr)
        list->objects.push_back(object);
    // A nonzero answer would end the walk early.
    return 0;
}

// For a loader name that is not absolute (opened by a relative path): the
// file mapped at the object's base.
std::string mappedFileAt(HMODULE module)
{
    std::string path;
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr)
        return path;
    char line[8192];
    while (std::fgets(line, sizeof line, maps) != nullptr) {
        unsigned long long start = 0;
        int pathOffset = 0;
        // %n is not counted in the result, so 1 is a full match; an offset still at 0 means the
        // line ended before the path column.
        if (std::sscanf(line, "%llx-%*x %*s %*s %*s %*s %n", &start, &pathOffset) < 1 || pathOffset == 0)
            continue;
        if (start != reinterpret_cast<uintptr_t>(module))
            continue;
        // The rest of the line is taken whole because a path may contain spaces.
        path = line + pathOffset;
        while (!path.empty() && (path.back() == '\n' || path.back() == ' '))
            path.pop_back();
        break;
    }
    std::fclose(maps);
    return path;
}

std::string pathOf(const LoadedObject& object)
{
    if (object.isExecutable)
        return executablePath();
    if (!object.loaderName.empty() && object.loaderName[0] == '/')
        return normalisePath(object.loaderName);
    return mappedFileAt(object.module);
}

std::vector<LoadedObject> loadedObjects()
{
    ObjectList list;
    // A page size of 4096 less 1 is 0xFFF; inverted, it clears the low 12 bits. This relies on the
    // size being a power of two.
    list.pageMask = ~(static_cast<uintptr_t>(sysconf(_SC_PAGESIZE)) - 1);
    list.executableHeaders = reinterpret_cast<const void*>(getauxval(AT_PHDR));
    dl_iterate_phdr(collectObject, &list);
    // The paths are still empty here: callers fill them with pathOf, which may have to read the
    // maps file.
    return list.objects;
}

} // namespace

HMODULE moduleContaining(const void* address)
{
    Dl_info info;
    if (dladdr(address, &info) == 0)
        return nullptr;
    return static_cast<HMODULE>(info.dli_fbase);
}

bool findLoadedObject(HMODULE module, LoadedObject& found)
{
    if (module == nullptr)
        return false;
    for (LoadedObject& object : loadedObjects()) {
        if (object.module == module) {
            found = object;
            found.path = pathOf(object);
            return true;
        }
    }
    return false;
}

bool findLoadedObjectByName(const char* name, LoadedObject& found)
{
    std::string posix;
    if (!toPosixPath(name, posix) || posix.empty())
        return false;
    bool byPath = posix.find('/') != std::string::npos;
    std::string wanted = byPath ? absolutePath(posix) : posix;
    for (LoadedObject& object : loadedObjects()) {
        std::string path = pathOf(object);
        // Full paths are compared with case, so "Z:\opt\A.dll" does not find /opt/a.dll, while the
        // bare name "A.dll" does.
        bool match = byPath ? path == wanted : strcasecmp(baseNameOf(path).c_str(), wanted.c_str()) == 0;
        if (match) {
            found = object;
            found.path = path;
            return true;
        }
    }
    return false;
}

HMODULE executableModule()
{
    // The program headers lie inside the executable's own mapping, so their address leads to its
    // base.
    return moduleContaining(reinterpret_cast<const void*>(getauxval(AT_PHDR)));
}

HMODULE moduleOfDlHandle(void* handle)
{
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr)
        return nullptr;
    // The dynamic section is an address inside the object. The link map's l_addr would not do,
    // being a load offset that can differ from the base.
    return moduleContaining(map->l_ld);
}

} // namespace tolvar::win32
