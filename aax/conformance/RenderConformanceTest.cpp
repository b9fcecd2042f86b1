// Audio through the module as a validator sends it: every rate and block
// size, automation while rendering, blocks of no frames and blocks longer
// than the prepared size, and several instances on their own threads.
#include "ConformanceChecks.h"
#include "ConformanceSupport.h"

#include <thread>

namespace aaxconformance {
namespace {

constexpr std::size_t kGridFrames = 8192;

struct GridPoint
{
    int channels;
    double rate;
    int block;
};

class RateAndBlockGrid : public ::testing::TestWithParam<std::tuple<int, double, int>>
{
};

TEST_P(RateAndBlockGrid, OutputIsFiniteAndFreeOfSubnormals)
{
    const auto [channels, rate, block] = GetParam();
    LoadedBundle bundle;
    auto instance = bundle.instance(channels, rate);
    ASSERT_TRUE(instance);
    setAudibleBands(*instance);
    const Channels output = render(*instance, inputFor(channels, kGridFrames), block);
    EXPECT_EQ(badSampleIn(output), "");
}

INSTANTIATE_TEST_SUITE_P(Validator, RateAndBlockGrid,
                         ::testing::Combine(::testing::Values(1, 2), ::testing::ValuesIn(tolvartesting::kValidatorRates),
                                            ::testing::ValuesIn(tolvartesting::kValidatorBlocks)));

class Rendering : public ::testing::TestWithParam<int>
{
protected:
    LoadedBundle bundle;
};

// Every parameter moves every 32 samples, one after the other, to values
// from all over its range.
TEST_P(Rendering, AutomationEvery32SamplesWhileRendering)
{
    auto instance = bundle.instance(GetParam());
    ASSERT_TRUE(instance);
    const std::vector<std::string> ids = coreParameterIDs(*instance);
    ASSERT_FALSE(ids.empty());
    tolvartesting::ValueSequence values(11);
    std::size_t next = 0;
    const Channels output = render(*instance, inputFor(GetParam(), 32 * 4 * ids.size()), 32, [&](std::size_t) {
        ASSERT_EQ(instance->setValue(ids[next++ % ids.size()], values.next()), AAX_SUCCESS);
    });
    EXPECT_EQ(badSampleIn(output), "");
}

// A block of no frames changes nothing and costs the next block nothing; a
// block far longer than the prepared size is processed whole.
TEST_P(Rendering, EmptyAndOverlongBlocks)
{
    auto instance = bundle.instance(GetParam());
    ASSERT_TRUE(instance);
    setAudibleBands(*instance);
    const Channels input = inputFor(GetParam(), 4096);
    Channels untouched(input.size(), std::vector<float>(16, 123.0f));
    std::vector<float*> in, out;
    for (std::size_t c = 0; c < input.size(); ++c)
    {
        in.push_back(const_cast<float*>(input[c].data()));
        out.push_back(untouched[c].data());
    }
    instance->process(in.data(), out.data(), 0);
    for (const auto& channel : untouched)
        EXPECT_EQ(channel, std::vector<float>(16, 123.0f));

    const Channels overlong = render(*instance, inputFor(GetParam(), 65536), 65536);
    EXPECT_EQ(badSampleIn(overlong), "");
    const Channels after = render(*instance, input, 512);
    EXPECT_EQ(badSampleIn(after), "");
}

// Instances share nothing: four rendering at once on their own threads each
// give exactly what one gives alone.
TEST_P(Rendering, InstancesOnTheirOwnThreadsMatchOneAlone)
{
    constexpr int kInstances = 4;
    const Channels input = inputFor(GetParam(), 16384);
    Channels alone;
    {
        auto single = bundle.instance(GetParam());
        ASSERT_TRUE(single);
        alone = render(*single, input, 256);
    }
    std::vector<std::unique_ptr<aaxhost::HostedInstance>> instances;
    for (int i = 0; i < kInstances; ++i)
    {
        instances.push_back(bundle.instance(GetParam()));
        ASSERT_TRUE(instances.back());
    }
    std::vector<Channels> outputs(kInstances);
    std::vector<std::thread> threads;
    for (int i = 0; i < kInstances; ++i)
        threads.emplace_back([&, i] { outputs[static_cast<std::size_t>(i)] = render(*instances[static_cast<std::size_t>(i)], input, 256); });
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < kInstances; ++i)
        EXPECT_EQ(outputs[static_cast<std::size_t>(i)], alone) << "instance " << i;
}

INSTANTIATE_TEST_SUITE_P(MonoAndStereo, Rendering, ::testing::Values(1, 2));

} // namespace
} // namespace aaxconformance
