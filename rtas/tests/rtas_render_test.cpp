// The real-time render: quantum-sized core calls, the latency-compensated
// bypass, channel fallbacks and the side chain.
#include "module_test_support.h"

#include <atomic>
#include <thread>

namespace {

using RealTimeRenderTest = ModuleTest;

constexpr int32_t kBypass = 1;
constexpr int32_t kBypassOn = INT32_MAX;
constexpr int32_t kBypassOff = INT32_MIN;

struct QuantumCase {
    int32_t hostQuantum;
    bool quantumService;
    int32_t frames;
    std::vector<int32_t> coreCalls;
};

TEST_F(RealTimeRenderTest, TheCoreIsCalledAtEveryQuantumBoundary)
{
    const QuantumCase cases[] = {
        {64, true, 64, {64}},
        {64, true, 160, {64, 64, 32}},
        {64, true, 40, {40}},
        {64, true, 0, {}},
        {0, true, 70, {32, 32, 6}},     // no usable quantum from the host
        {-5, true, 40, {32, 8}},
        {64, false, 40, {32, 8}},       // the host's quantum service answers nothing
    };
    for (const QuantumCase& c : cases) {
        SCOPED_TRACE(c.frames);
        probe::reset();
        if (c.quantumService)
            SetHostQuantum(c.hostQuantum);
        else
            DAEControl_Reset();
        auto process = CreateProcess(kStereoType);
        probe::clearCalls(Probe());
        // A buffer of 0 frames still comes with its (unread) samples.
        std::vector<float> left = Ramp(c.frames + 1), right = Ramp(c.frames + 1);
        std::vector<float> outLeft(left.size()), outRight(left.size());
        EXPECT_EQ(process->Render({left.data(), right.data()}, {outLeft.data(), outRight.data()}, c.frames),
                  c.frames);
        EXPECT_EQ(CoreCallFrames(), c.coreCalls);
        EXPECT_EQ(process->InputCountAfterRender(0), 0);
        EXPECT_EQ(process->InputCountAfterRender(1), 0);
        EXPECT_EQ(process->OutputCountAfterRender(0), c.frames);
        EXPECT_EQ(process->OutputCountAfterRender(1), c.frames);
    }
}

TEST_F(RealTimeRenderTest, AQuantumBeyondTheCoreBuffersIsHeldAtTheirCapacity)
{
    SetHostQuantum(100000);
    auto process = CreateProcess(kStereoType);
    EXPECT_EQ(DispatcherCalls(effSetBlockSize).front().value, 65536);
    probe::clearCalls(Probe());
    const int32_t frames = 70000;
    std::vector<float> in = Ramp(frames), outLeft(frames), outRight(frames);
    process->Render({in.data(), in.data()}, {outLeft.data(), outRight.data()}, frames);
    EXPECT_EQ(CoreCallFrames(), (std::vector<int32_t>{65536, 4464}));
    EXPECT_EQ(outLeft, in);
}

TEST_F(RealTimeRenderTest, StereoOutputsCarryTheCoresTwoOutputs)
{
    Shape().processGain = 2.0f;
    auto process = CreateProcess(kStereoType);
    std::vector<float> left = Ramp(100), right = Ramp(100, 1000);
    std::vector<float> outLeft(100), outRight(100);
    process->Render({left.data(), right.data()}, {outLeft.data(), outRight.data()}, 100);
    for (int32_t n = 0; n < 100; ++n) {
        EXPECT_EQ(outLeft[n], 2.0f * left[n]);
        EXPECT_EQ(outRight[n], 2.0f * right[n]);
    }
}

TEST_F(RealTimeRenderTest, ASingleOutputCarriesTheCoresSecondOutput)
{
    Shape().processGain = 2.0f;
    auto process = CreateProcess(kStereoType);
    std::vector<float> left = Ramp(100), right = Ramp(100, 1000);
    std::vector<float> out(100);
    process->Render({left.data(), right.data()}, {out.data()}, 100);
    for (int32_t n = 0; n < 100; ++n)
        ASSERT_EQ(out[n], 2.0f * right[n]) << n;
}

TEST_F(RealTimeRenderTest, AMonoProcessFeedsItsOneInputToBothCoreInputs)
{
    auto process = CreateProcess(kMonoType);
    std::vector<float> first = Ramp(50), second = Ramp(50, 500);
    // A second input connection is ignored while the process has one input,
    // through the core and through the dry rings alike.
    for (int32_t bypass : {kBypassOff, kBypassOn}) {
        SCOPED_TRACE(bypass);
        process->SetControlValue(kBypass, bypass);
        std::vector<float> out(50);
        process->Render({first.data(), second.data()}, {out.data()}, 50);
        EXPECT_EQ(out, first);
    }
}

TEST_F(RealTimeRenderTest, BypassDelaysTheDryInputByTheCoreLatencyAcrossBuffers)
{
    struct Case {
        int32_t latency;
        int32_t bufferFrames;
        int32_t buffers;
    };
    // The last case runs well past 65,536 frames, where the ring indices wrap.
    const Case cases[] = {{0, 64, 4}, {1000, 256, 8}, {100, 512, 160}, {65535, 4096, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latency);
        probe::reset();
        Shape().initialDelay = c.latency;
        Shape().processGain = -1.0f;
        auto process = CreateProcess(kStereoType);
        process->SetControlValue(kBypass, kBypassOn);
        probe::clearCalls(Probe());
        int32_t rendered = 0;
        for (int32_t b = 0; b < c.buffers; ++b) {
            std::vector<float> left = Ramp(c.bufferFrames, rendered), right = Ramp(c.bufferFrames, rendered, -1.0f);
            std::vector<float> outLeft(left.size()), outRight(left.size());
            process->Render({left.data(), right.data()}, {outLeft.data(), outRight.data()}, c.bufferFrames);
            for (int32_t n = 0; n < c.bufferFrames; ++n) {
                const int32_t source = rendered + n - c.latency;
                const float expected = source < 0 ? 0.0f : static_cast<float>(source + 1);
                ASSERT_EQ(outLeft[n], expected) << "frame " << rendered + n;
                ASSERT_EQ(outRight[n], -expected) << "frame " << rendered + n;
            }
            rendered += c.bufferFrames;
        }
        // The core runs while bypassed.
        EXPECT_FALSE(CoreCallFrames().empty());
    }
}

TEST_F(RealTimeRenderTest, SwitchingTheBypassChangesSourceAtTheBufferBoundary)
{
    const int32_t latency = 10;
    Shape().initialDelay = latency;
    Shape().processGain = -1.0f;
    auto process = CreateProcess(kStereoType);
    const int32_t modes[] = {kBypassOff, kBypassOn, kBypassOn, kBypassOff};
    int32_t rendered = 0;
    for (int32_t mode : modes) {
        process->SetControlValue(kBypass, mode);
        std::vector<float> in = Ramp(64, rendered), outLeft(64), outRight(64);
        process->Render({in.data(), in.data()}, {outLeft.data(), outRight.data()}, 64);
        for (int32_t n = 0; n < 64; ++n) {
            const int32_t source = rendered + n - latency;
            const float expected = mode == kBypassOn ? static_cast<float>(source + 1) : -in[n];
            ASSERT_EQ(outLeft[n], expected) << rendered + n;
        }
        rendered += 64;
    }
}

// A long stream in buffers that are no multiple of the quantum, with the
// bypass switched every few buffers: chunks end at every quantum and at
// every buffer's end, the rings are written and read across their end at
// different chunks, and every frame is either the core's or the input
// exactly the latency late.
TEST_F(RealTimeRenderTest, EveryFrameKeepsItsPlaceAcrossChunksRingEndsAndBypassChanges)
{
    struct Case {
        const char* label;
        int32_t quantum;
        int32_t latency;
        int32_t bufferFrames;
        bool inPlace; // the host's output buffers are its input buffers
    };
    const Case cases[] = {
        {"remainder chunks", 64, 100, 100, false},
        {"odd latency, quantum 32", 32, 37, 1000, false},
        {"in place", 64, 100, 100, true},
        {"latency and quantum fill the rings", 64, 65536 - 64, 1000, false},
        {"latency and quantum exceed the rings", 64, 65536 - 63, 1000, false},
        {"longest latency, in place", 64, 65535, 1000, true},
        {"no latency", 64, 0, 100, false},
    };
    constexpr int32_t kBuffersPerMode = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        probe::reset();
        SetHostQuantum(c.quantum);
        Shape().initialDelay = c.latency;
        Shape().processGain = -1.0f;
        auto process = CreateProcess(kStereoType);
        // Past the rings' length and far enough past the latency to see
        // delayed frames come back through the rings' end.
        const int32_t total = 65536 + c.latency + 4 * c.bufferFrames;
        std::vector<float> left(c.bufferFrames), right(c.bufferFrames);
        std::vector<float> outLeft(c.bufferFrames), outRight(c.bufferFrames);
        float* const outputLeft = c.inPlace ? left.data() : outLeft.data();
        float* const outputRight = c.inPlace ? right.data() : outRight.data();
        for (int32_t rendered = 0, buffer = 0; rendered < total; rendered += c.bufferFrames, ++buffer) {
            const bool bypassed = (buffer / kBuffersPerMode) % 2 == 1;
            process->SetControlValue(kBypass, bypassed ? kBypassOn : kBypassOff);
            for (int32_t n = 0; n < c.bufferFrames; ++n) {
                left[n] = static_cast<float>(rendered + n + 1);
                right[n] = 0.5f * left[n];
            }
            process->Render({left.data(), right.data()}, {outputLeft, outputRight}, c.bufferFrames);
            for (int32_t n = 0; n < c.bufferFrames; ++n) {
                const int32_t source = rendered + n - c.latency;
                const float dry = source < 0 ? 0.0f : static_cast<float>(source + 1);
                const float expectedLeft = bypassed ? dry : -static_cast<float>(rendered + n + 1);
                ASSERT_EQ(outputLeft[n], expectedLeft) << "frame " << rendered + n << (bypassed ? ", bypassed" : "");
                ASSERT_EQ(outputRight[n], 0.5f * expectedLeft) << "frame " << rendered + n;
            }
        }
    }
}

// While a save of the parameter form walks the core through its programs,
// the core is held back from processing. The host must then get the dry
// input with the core's latency, as the bypass gives it, never a repeat of
// the last block the core made.
TEST_F(RealTimeRenderTest, WhileASaveHoldsTheCoreTheDryInputArrivesWithTheLatency)
{
    constexpr int32_t kLatency = 100;
    constexpr int32_t kPrograms = 16;
    constexpr int32_t kBufferFrames = 256;
    // Input values repeat only after this many frames, far more than a
    // block, and stay exact as floats however long the test runs.
    constexpr int32_t kPeriod = 10007;
    Shape().numPrograms = kPrograms;
    Shape().numParams = 400;
    Shape().initialDelay = kLatency;
    Shape().processGain = -1.0f;
    auto process = CreateProcess(kStereoType);
    // The walk leaves the last program first and comes back to it last: a
    // render that starts and ends away from it ran wholly inside the walk.
    constexpr int32_t kLast = kPrograms - 1;
    AEffect* effect = probe::effectOf(Probe());
    effect->dispatcher(effect, effSetProgram, 0, kLast, nullptr, 0.0f);

    auto valueAt = [](int64_t frame) { return frame < 0 ? 0.0f : static_cast<float>(frame % kPeriod + 1); };
    std::atomic<bool> stop{false};
    std::atomic<int> heldRenders{0};
    std::atomic<int> wrongFrames{0};
    std::atomic<int64_t> firstWrong{-1};
    std::thread audio([&] {
        std::vector<float> in(kBufferFrames), outLeft(kBufferFrames), outRight(kBufferFrames);
        for (int64_t rendered = 0; !stop.load(); rendered += kBufferFrames) {
            for (int32_t n = 0; n < kBufferFrames; ++n)
                in[static_cast<std::size_t>(n)] = valueAt(rendered + n);
            const bool walkBegun = probe::currentProgram(Probe()) != kLast;
            process->Render({in.data(), in.data()}, {outLeft.data(), outRight.data()}, kBufferFrames);
            if (walkBegun && probe::currentProgram(Probe()) != kLast)
                ++heldRenders;
            for (int32_t n = 0; n < kBufferFrames; ++n) {
                const float out = outLeft[static_cast<std::size_t>(n)];
                const bool processed = out == -in[static_cast<std::size_t>(n)];
                const bool dry = out == valueAt(rendered + n - kLatency);
                if (!processed && !dry && wrongFrames++ == 0)
                    firstWrong.store(rendered + n);
            }
            std::this_thread::yield();
        }
    });
    for (int save = 0; save < 200 && heldRenders.load() == 0; ++save)
        process->GetChunk(DAEFourCC("All "));
    stop.store(true);
    audio.join();
    EXPECT_GT(heldRenders.load(), 0) << "no render fell wholly inside a save";
    EXPECT_EQ(wrongFrames.load(), 0) << "first at frame " << firstWrong.load();
}

TEST_F(RealTimeRenderTest, TheSideChainReachesTheCoresThirdAndFourthInputs)
{
    Shape().numInputs = 4;
    auto process = CreateProcess(kMonoType);
    std::vector<float> in = Ramp(40), side = Ramp(40, 100), out(40);
    struct Case {
        const float* sideChain;
        bool carriesSideChain;
    };
    const Case cases[] = {{nullptr, false}, {side.data(), true}};
    for (const Case& c : cases) {
        probe::clearCalls(Probe());
        process->Render({in.data()}, {out.data()}, 40, c.sideChain);
        const auto calls = CallsOf(probe::CallKind::ProcessReplacing);
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_EQ(calls[0].inputs[2], calls[0].inputs[3]);
        for (int32_t n = 0; n < 40; ++n)
            ASSERT_EQ(calls[0].inputs[2][n], c.carriesSideChain ? side[n] : 0.0f) << n;
    }
}

} // namespace
