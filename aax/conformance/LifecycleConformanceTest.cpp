// Open and close as a validator does: cold (the module loaded for the
// instance) and warm (loaded already, instances made one after another),
// and the module loaded and unloaded a thousand times with the process's
// resources flat at the end.
#include "ConformanceSupport.h"
#include "ResourceCycles.h"

namespace aaxconformance {
namespace {

class Lifecycle : public ::testing::TestWithParam<int>
{
};

TEST_P(Lifecycle, OpensAndClosesColdAndWarm)
{
    for (int cold = 0; cold < 3; ++cold)
    {
        LoadedBundle bundle;
        auto instance = bundle.createdInstance(GetParam());
        ASSERT_TRUE(instance) << "cold open " << cold;
        EXPECT_EQ(badSampleIn(render(*instance, inputFor(GetParam(), 1024), 256)), "");
    }
    LoadedBundle bundle;
    auto first = bundle.createdInstance(GetParam());
    ASSERT_TRUE(first);
    for (int warm = 0; warm < 5; ++warm)
    {
        auto instance = bundle.createdInstance(GetParam());
        ASSERT_TRUE(instance) << "warm open " << warm;
        EXPECT_EQ(badSampleIn(render(*instance, inputFor(GetParam(), 1024), 256)), "");
    }
    EXPECT_EQ(badSampleIn(render(*first, inputFor(GetParam(), 1024), 256)), "");
}

INSTANTIATE_TEST_SUITE_P(MonoAndStereo, Lifecycle, ::testing::Values(1, 2));

#if TOLVAR_MEASURES_RESOURCES && defined(__linux__)
void loadRegisterCreateUnload()
{
    LoadedBundle bundle;
    auto instance = bundle.createdInstance(2);
    ASSERT_TRUE(instance);
}
#endif

// Measured in the optimised trees only: the sanitizers hold freed memory
// back on purpose.
TEST(ModuleLoading, AThousandLoadsLeaveTheProcessAsTheyFoundIt)
{
#if TOLVAR_MEASURES_RESOURCES && defined(__linux__)
    tolvartesting::expectResourcesFlatOverLoadCycles(loadRegisterCreateUnload);
#else
    GTEST_SKIP() << tolvartesting::kResourcesNotMeasured;
#endif
}

} // namespace
} // namespace aaxconformance
