// Open and close as a validator does: cold (the module loaded for the
// instance) and warm (loaded already, instances made one after another),
// and the module loaded and unloaded a thousand times with the process's
// resources flat at the end.
#include "ConformanceChecks.h"
#include "ConformanceSupport.h"

namespace aaxconformance {
namespace {

constexpr int kLoadCycles = 1000;
constexpr int kWarmUpCycles = 20;
// Resident memory may move by allocator slack, never by a leak per cycle.
constexpr long kResidentSlackKilobytes = 4096;

class Lifecycle : public ::testing::TestWithParam<int>
{
};

TEST_P(Lifecycle, OpensAndClosesColdAndWarm)
{
    for (int cold = 0; cold < 3; ++cold)
    {
        LoadedBundle bundle;
        auto instance = bundle.instance(GetParam());
        ASSERT_TRUE(instance) << "cold open " << cold;
        EXPECT_EQ(badSampleIn(render(*instance, inputFor(GetParam(), 1024), 256)), "");
    }
    LoadedBundle bundle;
    auto first = bundle.instance(GetParam());
    ASSERT_TRUE(first);
    for (int warm = 0; warm < 5; ++warm)
    {
        auto instance = bundle.instance(GetParam());
        ASSERT_TRUE(instance) << "warm open " << warm;
        EXPECT_EQ(badSampleIn(render(*instance, inputFor(GetParam(), 1024), 256)), "");
    }
    EXPECT_EQ(badSampleIn(render(*first, inputFor(GetParam(), 1024), 256)), "");
}

INSTANTIATE_TEST_SUITE_P(MonoAndStereo, Lifecycle, ::testing::Values(1, 2));

#if TOLVAR_MEASURES_RESOURCES
void loadRegisterCreateUnload()
{
    LoadedBundle bundle;
    auto instance = bundle.instance(2);
    ASSERT_TRUE(instance);
}
#endif

// Measured in the optimised trees only: the sanitizers hold freed memory
// back on purpose.
TEST(ModuleLoading, AThousandLoadsLeaveTheProcessAsTheyFoundIt)
{
#if TOLVAR_MEASURES_RESOURCES
    for (int cycle = 0; cycle < kWarmUpCycles; ++cycle)
        loadRegisterCreateUnload();
    const tolvartesting::ProcessResources before = tolvartesting::processResources();
    for (int cycle = 0; cycle < kLoadCycles; ++cycle)
    {
        loadRegisterCreateUnload();
        if (::testing::Test::HasFatalFailure())
            return;
    }
    const tolvartesting::ProcessResources after = tolvartesting::processResources();
    EXPECT_EQ(after.mappings, before.mappings);
    EXPECT_EQ(after.descriptors, before.descriptors);
    EXPECT_LE(after.residentKilobytes, before.residentKilobytes + kResidentSlackKilobytes)
        << "resident memory went from " << before.residentKilobytes << " kB to " << after.residentKilobytes << " kB";
#else
    GTEST_SKIP() << "resources are measured in the optimised trees";
#endif
}

} // namespace
} // namespace aaxconformance
