// Every allocation a process or the group makes while it is built may fail:
// the failure must leave as an exception, with nothing freed twice and no
// null used. Each run fails one allocation further on until a build gets
// through; a double free or a null dereference on any of those paths ends
// the program.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "CDAEError.h"
#include "CWrapperProcessGroup.h"
#include "CWrapperRTASProcess.h"
#include "DAEModule.h"
#include "probe_control.h"
#include "windows.h"

namespace {

std::atomic<bool> gArmed{false};
// Allocations still allowed before the one that fails.
std::atomic<long> gAllowed{0};

bool NextAllocationFails()
{
    return gArmed.load() && gAllowed.fetch_sub(1) == 0;
}

// Runs build with allocation number `allowed` failing; answers whether the
// build got through without meeting the failure.
template <typename Build>
bool BuildsWithFailureAt(long allowed, Build build)
{
    gAllowed.store(allowed);
    gArmed.store(true);
    bool built = false;
    try {
        build();
        built = gAllowed.load() >= 0;
    } catch (const std::bad_alloc&) {
    } catch (const CDAEError&) {
    }
    gArmed.store(false);
    return built;
}

constexpr long kMostAllocations = 5000;

// A memory checker that brings its own allocator bypasses ours.
bool FailuresCanBeInjected()
{
    // A direct call: a new-expression the compiler might leave out.
    return !BuildsWithFailureAt(0, [] { ::operator delete(::operator new(sizeof(int))); });
}

} // namespace

void* operator new(std::size_t size)
{
    if (NextAllocationFails())
        throw std::bad_alloc();
    if (void* memory = std::malloc(size != 0 ? size : 1))
        return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// Kept out of line: the compiler would otherwise pair the free with the
// typed new-expressions it inlines into and warn of a mismatch.
__attribute__((noinline)) void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { operator delete(memory); }
void operator delete(void* memory, std::size_t) noexcept { operator delete(memory); }
void operator delete[](void* memory, std::size_t) noexcept { operator delete(memory); }
// What a nothrow new calls when the constructor it ran throws.
void operator delete(void* memory, const std::nothrow_t&) noexcept { operator delete(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { operator delete(memory); }

namespace {

TEST(AllocationFailure, ABuildingProcessLetsEveryFailureOutAsAnException)
{
    if (!FailuresCanBeInjected())
        GTEST_SKIP() << "the allocator is not ours";
    ASSERT_TRUE(SetDllDirectoryA(PROBE_MAIN_DIR));
    bool built = false;
    long allowed = 0;
    for (; allowed < kMostAllocations && !built; ++allowed) {
        probe::reset();
        // Enough parameters of both kinds for the control list to grow.
        probe::nextShape().numParams = 5;
        probe::nextShape().parameters.resize(5);
        probe::nextShape().parameters[1].answersProperties = true;
        probe::nextShape().parameters[1].properties.flags = kVstParameterUsesIntStep;
        probe::nextShape().parameters[1].properties.maxInteger = 3;
        built = BuildsWithFailureAt(allowed, [] {
            std::unique_ptr<CEffectProcess> process(CreateRTASProcess());
            if (!process)
                throw std::bad_alloc();
        });
    }
    EXPECT_TRUE(built);
    // The wrapper, the core, the controls and the buffers each allocate.
    EXPECT_GT(allowed, 10);
    SetDllDirectoryA(nullptr);
    probe::reset();
}

TEST(AllocationFailure, TheGroupLetsEveryFailureOutAndIsDeletedAfterwards)
{
    if (!FailuresCanBeInjected())
        GTEST_SKIP() << "the allocator is not ours";
    bool opened = false;
    for (long allowed = 0; allowed < kMostAllocations && !opened; ++allowed) {
        gAllowed.store(allowed);
        gArmed.store(true);
        const int16_t result = NewPlugIn(0);
        const bool failed = gAllowed.load() < 0;
        gArmed.store(false);
        if (failed) {
            EXPECT_TRUE(result == -7003 || result == -7401) << result;
        } else {
            EXPECT_EQ(result, 0);
        }
        opened = !failed;
        if (opened) {
            EXPECT_EQ(gProcessGroup->GetNumEffectTypes(), 3);
        }
        // As the open procedure does after a failure, and the close after success.
        DeleteProcessGroup();
        EXPECT_EQ(gProcessGroup, nullptr);
    }
    EXPECT_TRUE(opened);
}

} // namespace
