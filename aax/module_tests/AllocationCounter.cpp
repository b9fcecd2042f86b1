// Under AddressSanitizer its allocator reports through its hooks; otherwise
// this program's malloc family stands in front of the C library's, which
// catches operator new too, since it allocates through malloc.
#include "AllocationCounter.h"

#include <cstddef>

namespace {
// Counts heap allocations, or makes them fail, through thread-local switches that the guard
// objects set and the allocator entry points read. A request first goes through counted(), which
// adds to the tally while armed. Without AddressSanitizer it then gets null while failing is set,
// or moves on to the C library's __libc_ functions. The switches are plain flags, not nesting
// depths, so the first guard of a kind to end switches it off for an outer one too.
thread_local bool armed = false;
thread_local long allocations = 0;
thread_local bool failing = false;

void counted()
{
    if (armed)
        ++allocations;
}
} // namespace

#if defined(__SANITIZE_ADDRESS__)

// The sanitizer runtime's hook entry (its header does not come with every
// compiler package).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));

namespace {
void onMalloc(const volatile void*, std::size_t)
{
    counted();
}
void onFree(const volatile void*) {}

const bool hooked = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
} // namespace

#else

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* memory);

void* malloc(std::size_t size)
{
    // Counting comes before the failure check, so a request that is made to fail still adds to an
    // armed count.
    counted();
    return failing ? nullptr : __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size)
{
    counted();
    return failing ? nullptr : __libc_calloc(count, size);
}
void* realloc(void* memory, std::size_t size)
{
    counted();
    return failing ? nullptr : __libc_realloc(memory, size);
}
void* memalign(std::size_t alignment, std::size_t size)
{
    counted();
    return failing ? nullptr : __libc_memalign(alignment, size);
}
int posix_memalign(void** memory, std::size_t alignment, std::size_t size)
{
    counted();
    *memory = failing ? nullptr : __libc_memalign(alignment, size);
    // posix_memalign reports failure through its return value, unlike malloc, which returns null.
    return *memory != nullptr ? 0 : 12; // ENOMEM
}
void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    counted();
    return failing ? nullptr : __libc_memalign(alignment, size);
}
void free(void* memory)
{
    __libc_free(memory);
}
}

namespace {
const bool hooked = true;
}

#endif

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool canFail = false;
#else
constexpr bool canFail = true;
#endif
} // namespace

namespace moduletest {

ArmedAllocations::ArmedAllocations()
{
    (void)hooked;
    // Zeroed before arming, so a new guard starts at 0 whatever an earlier one left on this
    // thread.
    allocations = 0;
    armed = true;
}

ArmedAllocations::~ArmedAllocations()
{
    armed = false;
}

long ArmedAllocations::count() const
{
    return allocations;
}

bool FailingAllocations::available()
{
    return canFail;
}

FailingAllocations::FailingAllocations()
{
    failing = canFail;
}

FailingAllocations::~FailingAllocations()
{
    failing = false;
}

} // namespace moduletest
