// The shared parameter values on their own: a whole set written on one
// thread while another reads must never be taken in part.
#include "live_parameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace eqtest {
namespace {

using tarvine::kParameterCount;
using tarvine::LiveParameters;
using tarvine::ParameterValues;

ParameterValues uniform(float value)
{
    ParameterValues v;
    v.fill(value);
    return v;
}

TEST(EqualiserLiveParameters, ReadNeverTakesPartOfASet)
{
    // Every set the writer makes has one value throughout, so any read that
    // mixes two sets shows as a read that is not uniform. Between sets the
    // writer pauses for a varying while, as a main thread does, so that reads
    // get through and meet the writes at every phase. It goes on until the
    // reader has taken enough different sets whole.
    constexpr int kMostSets = 2000000;
    constexpr int kWantedSets = 2000; // distinct sets read whole before the writer stops
    LiveParameters live;
    live.setAll(uniform(0.0f));
    std::atomic<bool> writing{true}, enough{false};
    std::thread writer([&] {
        for (int k = 1; k <= kMostSets && !enough.load(std::memory_order_relaxed); ++k) {
            live.setAll(uniform(static_cast<float>(k % 1000) / 1000.0f));
            for (int i = 0; i < (k % 97) * 16; ++i) writing.load(std::memory_order_relaxed);
        }
        writing = false;
    });
    int taken = 0, mixed = 0, distinct = 0;
    float last = -1.0f;
    while (writing) {
        ParameterValues v = uniform(-1.0f);
        if (!live.read(v)) {
            EXPECT_EQ(v, uniform(-1.0f)) << "a refused read must leave the values alone";
            continue;
        }
        ++taken;
        if (std::any_of(v.begin(), v.end(), [&](float x) { return x != v[0]; })) ++mixed;
        if (v[0] != last && ++distinct == kWantedSets) enough = true;
        last = v[0];
    }
    writer.join();
    EXPECT_EQ(mixed, 0) << "of " << taken << " reads";
    EXPECT_GT(distinct, 1) << "the reads must have met the writer at work";
}

TEST(EqualiserLiveParameters, OneValueIsTakenAtTheNextRead)
{
    LiveParameters live;
    live.setAll(uniform(0.25f));
    live.set(kParameterCount - 1, 0.75f);
    ParameterValues expected = uniform(0.25f);
    expected[kParameterCount - 1] = 0.75f;
    ParameterValues v{};
    ASSERT_TRUE(live.read(v));
    EXPECT_EQ(v, expected);
    EXPECT_EQ(live.get(kParameterCount - 1), 0.75f);
}

} // namespace
} // namespace eqtest
