// processReplacing allocates nothing, whatever moves meanwhile. The counter
// sees the library's own allocations (ArmedAllocations.h).
#include "ArmedAllocations.h"
#include "parameter_law.h"
#include "test_signals.h"
#include "test_host.h"

#include <gtest/gtest.h>

#include <vector>

namespace eqtest {
namespace {

using AllocationCounter = tolvartesting::ArmedAllocations;

TEST(EqualiserAllocation, CountingSeesTheLibrarysAllocations)
{
    // Without this the test below could pass for the wrong reason.
    // The library is loaded first: what is counted is its entry's work.
    const VstPluginMainProc entry = equaliserEntry();
    AEffect* effect = nullptr;
    {
        AllocationCounter counter;
        effect = entry(nullptr);
        EXPECT_GT(counter.count(), 0);
    }
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
}

TEST(EqualiserAllocation, ProcessingAllocatesNothing)
{
    TestHost host(HostKind::Answering, 48000, 256);
    host.dispatch(effSetProgram, 0, 4);
    std::vector<float> l = noise(48000, 0.5f), r = noise(48000, 0.5f, 2);
    int allocations = 0;
    for (int round = 0; round < 8; ++round) {
        // Everything that makes the audio path do work: moving values, a new
        // program, a resume with its reset, another sample rate.
        host.setParameter(Peak1Gain, bandGainValue(round % 2 ? 9 : -9));
        host.setParameter(LowCutSlope, slopeValue(12 * (1 + round % 4)));
        host.setParameter(HighCutOn, switchValue(round % 2 == 0));
        if (round == 3) host.dispatch(effSetProgram, 0, 6);
        if (round == 5) host.prepare(96000, 256);
        AllocationCounter counter;
        for (std::size_t done = 0; done + 256 <= l.size(); done += 256) {
            float* io[2] = {l.data() + done, r.data() + done};
            host.effect()->processReplacing(host.effect(), io, io, 256);
        }
        allocations += counter.count();
    }
    EXPECT_EQ(allocations, 0);
}

} // namespace
} // namespace eqtest
