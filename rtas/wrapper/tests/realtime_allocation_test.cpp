// The audio thread's calls of the wrapper allocate nothing: the counter sees
// what the calling thread allocates while a call runs, in the probe's
// libraries too.
#include <gtest/gtest.h>

#include "ArmedAllocations.h"
#include "wrapper_test_support.h"

namespace {

template <typename Call>
long AllocationsDuring(Call&& call)
{
    return tolvartesting::allocationsDuring(call);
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
