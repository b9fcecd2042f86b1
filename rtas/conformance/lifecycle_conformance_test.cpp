// Open and close as a validator does, for each effect type: cold (the
// module opened for the process) and warm (open already, processes made one
// after another), and the module opened and closed a thousand times with
// the process's resources flat at the end.
#include "ResourceCycles.h"
#include "conformance_support.h"

namespace rtasconformance {
namespace {

class Lifecycle : public ::testing::TestWithParam<TypeIndex> {};

TEST_P(Lifecycle, OpensAndClosesColdAndWarm)
{
    const TypeIndex type = GetParam();
    for (int cold = 0; cold < 3; ++cold) {
        OpenModule module;
        auto process = module.process(type);
        ASSERT_TRUE(process) << "cold open " << cold;
        EXPECT_EQ(BadSampleIn(Render(*process, type, InputFor(type, 1024), 256)), "");
    }
    OpenModule module;
    auto first = module.process(type);
    ASSERT_TRUE(first);
    for (int warm = 0; warm < 5; ++warm) {
        auto process = module.process(type);
        ASSERT_TRUE(process) << "warm open " << warm;
        EXPECT_EQ(BadSampleIn(Render(*process, type, InputFor(type, 1024), 256)), "");
    }
    EXPECT_EQ(BadSampleIn(Render(*first, type, InputFor(type, 1024), 256)), "");
}

INSTANTIATE_TEST_SUITE_P(EveryType, Lifecycle, ::testing::ValuesIn(kEveryType));

#if TOLVAR_MEASURES_RESOURCES && defined(__linux__)
void OpenCreateClose()
{
    OpenModule module;
    auto process = module.process(kStereoType);
    ASSERT_TRUE(process);
}
#endif

// Measured in the optimised tree only: the sanitizers hold freed memory
// back on purpose.
TEST(ModuleLoading, AThousandLoadsLeaveTheProcessAsTheyFoundIt)
{
#if TOLVAR_MEASURES_RESOURCES && defined(__linux__)
    tolvartesting::expectResourcesFlatOverLoadCycles(OpenCreateClose);
#else
    GTEST_SKIP() << tolvartesting::kResourcesNotMeasured;
#endif
}

} // namespace
} // namespace rtasconformance
