#include "failing_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

#ifdef _WIN32
#include "ImportTable.h"
#include "WindowsPath.h"

#include <cstring>
#endif

namespace failingAllocator {
namespace {

std::atomic<bool> gArmed{false};
// Allocations still allowed before the one that fails; below 0 once met.
std::atomic<long> gAllowed{0};

bool NextAllocationFails()
{
    return gArmed.load() && gAllowed.fetch_sub(1) == 0;
}

#ifdef _WIN32
// Each DLL carries its own C++ runtime there, whose operator new the
// program's does not replace. A library named by FailInLibrary gets its
// malloc import pointed here instead, which fails in the same turn: its
// operator new allocates through it (and so does its C code).
using Malloc = void* (__cdecl*)(std::size_t);
Malloc gRealMalloc = nullptr;

void* __cdecl FailingMalloc(std::size_t size)
{
    return NextAllocationFails() ? nullptr : gRealMalloc(size);
}

void TakeIn(HMODULE library)
{
    void* const failing = reinterpret_cast<void*>(&FailingMalloc);
    tolvartesting::forEachImportSlot(library, [failing](const char* name, void** slot) {
        if (std::strcmp(name, "malloc") != 0 || *slot == failing)
            return;
        if (gRealMalloc == nullptr)
            gRealMalloc = reinterpret_cast<Malloc>(*slot);
        tolvartesting::writeImportSlot(slot, failing);
    });
}
#endif

} // namespace

void Arm(long allowed)
{
    gAllowed.store(allowed);
    gArmed.store(true);
}

bool FailInLibrary(const std::string& path)
{
#ifdef _WIN32
    HMODULE library = GetModuleHandleA(tolvartesting::windowsPathOf(path).c_str());
    if (library == nullptr)
        return false;
    TakeIn(library);
#else
    (void)path;
#endif
    return true;
}

void Disarm()
{
    gArmed.store(false);
}

bool FailureMet()
{
    return gAllowed.load() < 0;
}

bool FailuresCanBeInjected()
{
    Arm(0);
    bool failed = false;
    try {
        // A direct call: a new-expression the compiler might leave out.
        ::operator delete(::operator new(sizeof(int)));
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    Disarm();
    return failed;
}

} // namespace failingAllocator

// Visible to the libraries the program loads, so that theirs fail too.
#define FAILING_ALLOCATOR_API __attribute__((visibility("default")))

FAILING_ALLOCATOR_API void* operator new(std::size_t size)
{
    if (failingAllocator::NextAllocationFails())
        throw std::bad_alloc();
    if (void* memory = std::malloc(size != 0 ? size : 1))
        return memory;
    throw std::bad_alloc();
}
FAILING_ALLOCATOR_API void* operator new[](std::size_t size) { return operator new(size); }
FAILING_ALLOCATOR_API void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
FAILING_ALLOCATOR_API void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
// Kept out of line: the compiler would otherwise pair the free with the
// typed new-expressions it inlines into and warn of a mismatch.
FAILING_ALLOCATOR_API __attribute__((noinline)) void operator delete(void* memory) noexcept { std::free(memory); }
FAILING_ALLOCATOR_API void operator delete[](void* memory) noexcept { operator delete(memory); }
FAILING_ALLOCATOR_API void operator delete(void* memory, std::size_t) noexcept { operator delete(memory); }
FAILING_ALLOCATOR_API void operator delete[](void* memory, std::size_t) noexcept { operator delete(memory); }
FAILING_ALLOCATOR_API void operator delete(void* memory, const std::nothrow_t&) noexcept { operator delete(memory); }
FAILING_ALLOCATOR_API void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    operator delete(memory);
}
