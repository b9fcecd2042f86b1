// The audio thread's calls of the wrapper allocate nothing: this binary
// replaces the global allocation functions and counts what the calling
// thread allocates while a call runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "wrapper_test_support.h"

namespace {

thread_local bool watching = false;
thread_local int allocationsSeen = 0;

void* CountedAllocation(std::size_t size)
{
    if (watching)
        ++allocationsSeen;
    if (void* memory = std::malloc(size != 0 ? size : 1))
        return memory;
    throw std::bad_alloc();
}

} // namespace

// Visible to the probe's libraries too, so that their allocations count.
__attribute__((visibility("default"))) void* operator new(std::size_t size)
{
    return CountedAllocation(size);
}
__attribute__((visibility("default"))) void* operator new[](std::size_t size)
{
    return CountedAllocation(size);
}
__attribute__((visibility("default"))) void operator delete(void* memory) noexcept
{
    std::free(memory);
}
__attribute__((visibility("default"))) void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
__attribute__((visibility("default"))) void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
__attribute__((visibility("default"))) void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace {

template <typename Call>
int AllocationsDuring(Call&& call)
{
    allocationsSeen = 0;
    watching = true;
    call();
    watching = false;
    return allocationsSeen;
}

using RealTime = WrapperTest;

TEST_F(RealTime, QueueingAndProcessingAllocateNothing)
{
    auto wrapper = LoadedWrapper(probe::Shape{});
    float left[64] = {};
    float right[64] = {};
    float* channels[2] = {left, right};
    for (int block = 0; block < 3; ++block) {
        EXPECT_EQ(AllocationsDuring([&] {
                      for (int i = 0; i < kEventsPerList + 5; ++i)
                          wrapper->QueueMidiEvent(0x90, i & 0x7F, 64, 0, i & 63);
                  }),
                  0);
        EXPECT_EQ(AllocationsDuring([&] { wrapper->ProcessCore(channels, channels, 64); }), 0);
    }
    wrapper->chunkWork.store(1);
    EXPECT_EQ(AllocationsDuring([&] { wrapper->ProcessCore(channels, channels, 64); }), 0);
}

} // namespace
