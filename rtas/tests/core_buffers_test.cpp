// What both renders hand the core besides the host's inputs: the side chain
// while one comes, and silence otherwise, however the two alternate.
#include "module_test_support.h"

namespace {

using CoreBuffersTest = ModuleTest;

TEST_F(CoreBuffersTest, TheSideChainInputsHoldSilenceWheneverNoSideChainComes)
{
    struct Render {
        bool sideChain;
        int32_t frames; // at most the quantum of 64: one core call
    };
    // Silence after a side chain, over fewer and then over more frames
    // than the side chain covered, and a side chain again in between.
    const Render renders[] = {{true, 40}, {false, 40}, {true, 64}, {false, 20},
                              {false, 64}, {true, 10}, {false, 64}, {false, 64}};
    for (int32_t type : {kMonoType, kAudioSuiteType}) {
        SCOPED_TRACE(type);
        probe::reset();
        Shape().numInputs = 4;
        auto process = CreateProcess(type);
        int32_t rendered = 0;
        for (const Render& r : renders) {
            SCOPED_TRACE(rendered);
            std::vector<float> in = Ramp(r.frames, rendered), out(r.frames);
            const std::vector<float> side = Ramp(r.frames, 1000 + rendered);
            probe::clearCalls(Probe());
            process->Render({in.data()}, {out.data()}, r.frames, r.sideChain ? side.data() : nullptr);
            const auto calls = CallsOf(probe::CallKind::ProcessReplacing);
            ASSERT_EQ(calls.size(), 1u);
            ASSERT_EQ(calls[0].inputs[2], calls[0].inputs[3]);
            for (int32_t n = 0; n < r.frames; ++n)
                ASSERT_EQ(calls[0].inputs[2][n], r.sideChain ? side[n] : 0.0f) << n;
            rendered += r.frames;
        }
    }
}

} // namespace
