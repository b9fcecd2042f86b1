// The offline pass: pre-roll, read-ahead of the input, dry copy when
// bypassed, and a fresh start at every pass.
#include "module_test_support.h"

namespace {

using AudioSuiteTest = ModuleTest;

// The number of the bypass control: INT32_MAX switches the bypass on and INT32_MIN switches it
// off.
constexpr int32_t kBypass = 1;

// One pass and what it must do. A 0 in results is a pre-roll render, so the nonzero results add up
// to length, and positions has one entry for each result.
struct PassCase {
    int32_t latency;
    int32_t blockFrames;
    int32_t length;
    std::vector<int32_t> results;   // per render
    std::vector<int32_t> positions; // input positions the pass asked for
};

// The probe's output is its input negated, without a delay of its own; the
// process's read-ahead therefore shows as output[p] = -input[p + latency].
void ExpectReadAhead(const std::vector<float>& input, const std::vector<float>& output, int32_t latency)
{
    ASSERT_EQ(output.size(), input.size());
    for (std::size_t p = 0; p < output.size(); ++p) {
        // With latency 64 and 512 frames, output 447 takes input 511, the last one. From output
        // 448 on the source lies past the end, and the core was fed silence. Its negated zero
        // still compares equal to 0.0f.
        const std::size_t source = p + static_cast<std::size_t>(latency);
        const float expected = source < input.size() ? -input[source] : 0.0f;
        ASSERT_EQ(output[p], expected) << p;
    }
}

TEST_F(AudioSuiteTest, APassTakesUpTheCoreLatencyWithAPreRoll)
{
    // For latency 300 the first render takes 256 frames and the second the 44 still missing, both
    // answering 0. Output frame 0 then needs input 300 and frame 256 needs input 556, already past
    // the 512 frames there are.
    const PassCase cases[] = {
        {0, 256, 512, {256, 256}, {0, 256}},
        {64, 256, 512, {0, 256, 256}, {0, 64, 320}},
        // A latency longer than one buffer is pre-rolled over two.
        {300, 256, 512, {0, 0, 256, 256}, {0, 256, 300, 556}},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.latency);
        // The reset drops the shape of the previous case. The new one is filled in before
        // CreateProcess, because the core is built there.
        probe::reset();
        Shape().initialDelay = c.latency;
        Shape().processGain = -1.0f;
        auto process = CreateProcess(kAudioSuiteType);
        const std::vector<std::vector<float>> input = {Ramp(c.length)};
        std::vector<std::vector<float>> output;
        // Two passes: the second starts afresh with its own pre-roll.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            probe::clearCalls(Probe());
            EXPECT_EQ(process->RunOfflinePass(input, output, c.blockFrames), kDAENoError);
            EXPECT_EQ(process->LastPassResults(), c.results);
            EXPECT_EQ(process->LastPassPositions(), c.positions);
            ASSERT_EQ(output.size(), 1u);
            ExpectReadAhead(input[0], output[0], c.latency);
        }
    }
}

TEST_F(AudioSuiteTest, ThePreRollRenderReportsNoOutput)
{
    // The buffer of 128 frames is longer than the latency, yet the core gets just the 32 frames it
    // needs. The render still counts its input as consumed and reports 0 frames on the output.
    Shape().initialDelay = 32;
    auto process = CreateProcess(kAudioSuiteType);
    std::vector<float> in = Ramp(128), out(128);
    process->Process()->BeginOfflinePass();
    EXPECT_EQ(process->Render({in.data()}, {out.data()}, 128), 0);
    EXPECT_EQ(process->OutputCountAfterRender(0), 0);
    EXPECT_EQ(process->InputCountAfterRender(0), 0);
    EXPECT_EQ(CoreCallFrames(), std::vector<int32_t>{32});

    // MapInputPosition answers 0 for unknown connections too, so the -1 set beforehand is what
    // shows whether it wrote a position.
    int32_t position = -1;
    EXPECT_EQ(process->Process()->MapInputPosition(1, 1000, &position), 0);
    // Connection numbers start at 1 here. With the pre-roll done, positions are shifted by the
    // latency: 1000 + 32.
    EXPECT_EQ(position, 1032);
    // A connection number with no input connection leaves the answer alone.
    position = -1;
    EXPECT_EQ(process->Process()->MapInputPosition(0, 1000, &position), 0);
    EXPECT_EQ(position, -1);
    EXPECT_EQ(process->Process()->MapInputPosition(2, 1000, &position), 0);
    EXPECT_EQ(position, -1);
}

TEST_F(AudioSuiteTest, BypassedFromTheStartCopiesDryAndKeepsThePreRollArmed)
{
    Shape().initialDelay = 64;
    Shape().processGain = -1.0f;
    auto process = CreateProcess(kAudioSuiteType);
    // The bypass is on before the pass begins, so no render of the pass reaches the core and no
    // latency has to be taken up.
    process->SetControlValue(kBypass, INT32_MAX);
    const std::vector<std::vector<float>> input = {Ramp(512)};
    std::vector<std::vector<float>> output;
    probe::clearCalls(Probe());
    process->RunOfflinePass(input, output, 256);
    // Both renders return a full buffer from unshifted positions. The gain of -1 would show in the
    // output if the core had taken part.
    EXPECT_EQ(process->LastPassResults(), (std::vector<int32_t>{256, 256}));
    EXPECT_EQ(process->LastPassPositions(), (std::vector<int32_t>{0, 256}));
    EXPECT_EQ(output[0], input[0]);
    EXPECT_TRUE(CoreCallFrames().empty());

    // Bypass off in the middle of the pass: that render does the pre-roll.
    std::vector<float> in = Ramp(256), out(256);
    process->SetControlValue(kBypass, INT32_MIN);
    // No new pass is begun before this render. The pre-roll is still due from the earlier one, so
    // 64 of the 256 frames go to the core and nothing comes out.
    EXPECT_EQ(process->Render({in.data()}, {out.data()}, 256), 0);
    EXPECT_EQ(CoreCallFrames(), std::vector<int32_t>{64});
}

TEST_F(AudioSuiteTest, BypassAfterThePreRollCopiesTheInputReadAheadUntilTheNextPass)
{
    const int32_t latency = 64;
    Shape().initialDelay = latency;
    Shape().processGain = -1.0f;
    auto process = CreateProcess(kAudioSuiteType);
    CEffectProcess* offline = process->Process();
    offline->BeginOfflinePass();
    std::vector<float> in = Ramp(256), out(256);
    // This render completes the pre-roll, and from here on the pass reads its input 64 frames
    // ahead.
    ASSERT_EQ(process->Render({in.data()}, {out.data()}, 256), 0);

    process->SetControlValue(kBypass, INT32_MAX);
    int32_t position = -1;
    offline->MapInputPosition(1, 256, &position);
    // Switching the bypass on does not undo the shift within a pass: output position 256 still
    // asks for input 320.
    EXPECT_EQ(position, 256 + latency);
    in = Ramp(256, position);
    probe::clearCalls(Probe());
    // The dry copy takes the buffer just as the host filled it, from the shifted position. The
    // output therefore equals the input, without the negation by the core.
    EXPECT_EQ(process->Render({in.data()}, {out.data()}, 256), 256);
    EXPECT_EQ(out, in);
    EXPECT_TRUE(CoreCallFrames().empty());

    // A new pass drops the read-ahead even while bypassed.
    offline->BeginOfflinePass();
    // The same question as before now gives 256 instead of 320, because the read-ahead ended with
    // the old pass.
    offline->MapInputPosition(1, 256, &position);
    EXPECT_EQ(position, 256);
    // With the bypass off again, the first render is the pass's pre-roll.
    process->SetControlValue(kBypass, INT32_MIN);
    EXPECT_EQ(process->Render({in.data()}, {out.data()}, 256), 0);
    EXPECT_EQ(CoreCallFrames(), std::vector<int32_t>{latency});
}

TEST_F(AudioSuiteTest, TheDryCopyTakesASecondInputWheneverOneIsConnected)
{
    Shape().processGain = -1.0f;
    auto process = CreateProcess(kAudioSuiteType);
    process->SetControlValue(kBypass, INT32_MAX);
    // The ramps start 500 apart, so a channel copied from the wrong input would show.
    std::vector<float> first = Ramp(50), second = Ramp(50, 500);
    std::vector<float> outFirst(50), outSecond(50);
    EXPECT_EQ(process->Render({first.data(), second.data()}, {outFirst.data(), outSecond.data()}, 50), 50);
    // The dry copy goes by the connections and not by the channel count of the process, so the
    // second pair is copied too.
    EXPECT_EQ(outFirst, first);
    EXPECT_EQ(outSecond, second);
    EXPECT_EQ(process->OutputCountAfterRender(1), 50);
    EXPECT_EQ(process->InputCountAfterRender(1), 0);
    // Through the core the one-channel process reads its first input only.
    process->SetControlValue(kBypass, INT32_MIN);
    probe::clearCalls(Probe());
    process->Render({first.data(), second.data()}, {outFirst.data(), outSecond.data()}, 50);
    const auto calls = CallsOf(probe::CallKind::ProcessReplacing);
    ASSERT_EQ(calls.size(), 1u);
    // GatherRenderChannels takes input 2 from the second connection only for a stereo process.
    // Here it falls back to the first, and the core sees the same signal twice.
    for (int32_t n = 0; n < 50; ++n)
        ASSERT_EQ(calls[0].inputs[1][n], first[static_cast<std::size_t>(n)]) << n;
}

TEST_F(AudioSuiteTest, AHostBufferBeyondTheCoreBuffersGoesThroughInPieces)
{
    Shape().processGain = -1.0f;
    auto process = CreateProcess(kAudioSuiteType);
    // The core buffers hold 65536 frames, so 70000 frames need a second core call for the
    // remaining 4464. The comparison below also covers the seam between the two pieces.
    const int32_t frames = 70000;
    std::vector<float> in = Ramp(frames), out(frames);
    process->Process()->BeginOfflinePass();
    EXPECT_EQ(process->Render({in.data()}, {out.data()}, frames), frames);
    EXPECT_EQ(CoreCallFrames(), (std::vector<int32_t>{65536, 4464}));
    ExpectReadAhead(in, out, 0);
}

TEST_F(AudioSuiteTest, TheSideChainOrSilenceReachesTheCoresThirdAndFourthInputs)
{
    // With four inputs the probe also records the third and fourth, which carry the side chain.
    Shape().numInputs = 4;
    auto process = CreateProcess(kAudioSuiteType);
    std::vector<float> in = Ramp(40), side = Ramp(40, 100), out(40);
    // The null pointer stands for a host without a side chain. Both inputs must then hold zeros,
    // and otherwise the same side chain samples.
    const float* sideChains[] = {nullptr, side.data()};
    for (const float* sideChain : sideChains) {
        probe::clearCalls(Probe());
        process->Render({in.data()}, {out.data()}, 40, sideChain);
        const auto calls = CallsOf(probe::CallKind::ProcessReplacing);
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_EQ(calls[0].inputs[2], calls[0].inputs[3]);
        for (int32_t n = 0; n < 40; ++n)
            ASSERT_EQ(calls[0].inputs[2][n], sideChain != nullptr ? side[n] : 0.0f) << n;
    }
}

} // namespace
