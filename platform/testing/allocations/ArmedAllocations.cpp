// How the allocations are seen (and made to fail where that can be):
//  - under AddressSanitizer or ThreadSanitizer, through the sanitizer's
//    allocation hooks (its allocator serves every module);
//  - on ELF otherwise, through this program's own malloc family, which the
//    dynamic linker puts in front of the C library's for every module; it
//    passes each call on to glibc's own entry points;
//  - on Windows, where each DLL carries its own C++ runtime (so a replaced
//    operator new in the program sees nothing of a DLL), through the import
//    tables: every module of ours that imports the C runtime's malloc family
//    is rewritten to call the counting ones, and that catches operator new
//    too, since it allocates through malloc. Modules loaded later are taken
//    in when a counter is armed.
#include "ArmedAllocations.h"

#include <cstddef>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The calling thread's count while armed, else null, and whether its
// allocations fail. On Windows TLS slots of the system's: mingw's
// thread_local allocates on first use, through the very functions being
// counted.
#ifdef _WIN32
const DWORD countSlot = TlsAlloc();
const DWORD failingSlot = TlsAlloc();
void* slotValue(DWORD slot)
{
    const DWORD error = GetLastError(); // TlsGetValue clears it
    void* value = TlsGetValue(slot);
    SetLastError(error);
    return value;
}
long* armedCount() { return static_cast<long*>(slotValue(countSlot)); }
void arm(long* count) { TlsSetValue(countSlot, count); }
bool failing() { return slotValue(failingSlot) != nullptr; }
void setFailing(bool fail) { TlsSetValue(failingSlot, fail ? reinterpret_cast<void*>(1) : nullptr); }
#else
thread_local long* armedCountOfThread = nullptr;
thread_local bool failingOfThread = false;
long* armedCount() { return armedCountOfThread; }
void arm(long* count) { armedCountOfThread = count; }
bool failing() { return failingOfThread; }
void setFailing(bool fail) { failingOfThread = fail; }
#endif

// Counts the call; true when it must fail.
bool counted()
{
    if (long* count = armedCount())
        ++*count;
    return failing();
}

void takeInLoadedModules();
} // namespace

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

// The sanitizer runtime's hook entry (its header does not come with every
// compiler package).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));

namespace {
void onMalloc(const volatile void*, std::size_t)
{
    (void)counted();
}
void onFree(const volatile void*) {}

const bool hooked = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;

void takeInLoadedModules() { (void)hooked; }

// The sanitizers' allocators cannot be told to fail.
constexpr bool canFail = false;
} // namespace

#elif defined(_WIN32)

#include "ImportTable.h"

#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace {

using Malloc = void* (__cdecl*)(std::size_t);
using Calloc = void* (__cdecl*)(std::size_t, std::size_t);
using Realloc = void* (__cdecl*)(void*, std::size_t);
using AlignedMalloc = void* (__cdecl*)(std::size_t, std::size_t);

Malloc realMalloc = nullptr;
Calloc realCalloc = nullptr;
Realloc realRealloc = nullptr;
AlignedMalloc realAlignedMalloc = nullptr;

void* __cdecl countedMalloc(std::size_t size)
{
    return counted() ? nullptr : realMalloc(size);
}
void* __cdecl countedCalloc(std::size_t count, std::size_t size)
{
    return counted() ? nullptr : realCalloc(count, size);
}
void* __cdecl countedRealloc(void* memory, std::size_t size)
{
    return counted() ? nullptr : realRealloc(memory, size);
}
void* __cdecl countedAlignedMalloc(std::size_t size, std::size_t alignment)
{
    return counted() ? nullptr : realAlignedMalloc(size, alignment);
}

struct Replacement {
    const char* name;
    void* counting;
    void** real;
};
const Replacement replacements[] = {
    {"malloc", reinterpret_cast<void*>(&countedMalloc), reinterpret_cast<void**>(&realMalloc)},
    {"calloc", reinterpret_cast<void*>(&countedCalloc), reinterpret_cast<void**>(&realCalloc)},
    {"realloc", reinterpret_cast<void*>(&countedRealloc), reinterpret_cast<void**>(&realRealloc)},
    {"_aligned_malloc", reinterpret_cast<void*>(&countedAlignedMalloc), reinterpret_cast<void**>(&realAlignedMalloc)},
};

// Rewrites the module's import slots of the malloc family. The first real
// function seen is the one every counting function passes calls on to: all
// modules import the same C runtime DLL.
void rewriteImports(HMODULE module)
{
    tolvartesting::forEachImportSlot(module, [](const char* name, void** slot) {
        for (const Replacement& replacement : replacements)
        {
            if (std::strcmp(name, replacement.name) != 0 || *slot == replacement.counting)
                continue;
            if (*replacement.real == nullptr)
                *replacement.real = *slot;
            tolvartesting::writeImportSlot(slot, replacement.counting);
        }
    });
}

std::mutex& modulesMutex()
{
    static std::mutex mutex;
    return mutex;
}

void takeInLoadedModules()
{
    std::lock_guard<std::mutex> lock(modulesMutex());
    static std::set<HMODULE> done;
    for (HMODULE module : tolvartesting::ownModules())
    {
        if (done.insert(module).second)
            rewriteImports(module);
    }
}

// The program itself from the start, before any counter is armed.
const bool programTakenIn = (takeInLoadedModules(), true);

// Failing them is not offered here: with every allocation failing, the
// first exception that a module of mingw's C++ runtime throws finds no
// memory and falls back to the runtime's emergency pool, whose lock is a
// winpthreads mutex made on first use, from the heap; that fails, and so
// does the exception reporting it, which again goes to the pool, until the
// stack is gone. Only a test that makes every allocation fail meets it.
constexpr bool canFail = false;

} // namespace

#else

#define COUNTING_ENTRY __attribute__((visibility("default")))

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* memory);

COUNTING_ENTRY void* malloc(std::size_t size)
{
    return counted() ? nullptr : __libc_malloc(size);
}
COUNTING_ENTRY void* calloc(std::size_t count, std::size_t size)
{
    return counted() ? nullptr : __libc_calloc(count, size);
}
COUNTING_ENTRY void* realloc(void* memory, std::size_t size)
{
    return counted() ? nullptr : __libc_realloc(memory, size);
}
COUNTING_ENTRY void* memalign(std::size_t alignment, std::size_t size)
{
    return counted() ? nullptr : __libc_memalign(alignment, size);
}
COUNTING_ENTRY int posix_memalign(void** memory, std::size_t alignment, std::size_t size)
{
    *memory = counted() ? nullptr : __libc_memalign(alignment, size);
    return *memory != nullptr ? 0 : 12; // ENOMEM
}
COUNTING_ENTRY void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    return counted() ? nullptr : __libc_memalign(alignment, size);
}
COUNTING_ENTRY void free(void* memory)
{
    __libc_free(memory);
}
}

namespace {
void takeInLoadedModules() {}
constexpr bool canFail = true;
} // namespace

#endif

namespace tolvartesting {

ArmedAllocations::ArmedAllocations()
{
    takeInLoadedModules();
    arm(&allocations_);
}

ArmedAllocations::~ArmedAllocations()
{
    arm(nullptr);
}

long ArmedAllocations::count() const
{
    return allocations_;
}

bool FailingAllocations::available()
{
    return canFail;
}

FailingAllocations::FailingAllocations()
{
    takeInLoadedModules();
    setFailing(canFail);
}

FailingAllocations::~FailingAllocations()
{
    setFailing(false);
}

} // namespace tolvartesting
