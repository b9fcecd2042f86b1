// Audio through the module as a validator sends it, for each effect type:
// every rate and buffer size, automation while rendering, buffers of no
// frames and far longer than the quantum, and several instances on their
// own threads.
#include <thread>

#include "ConformanceChecks.h"
#include "conformance_support.h"

namespace rtasconformance {
namespace {

// The grid renders the same length in each cell, so the buffer size only changes how the audio is
// cut: 256 frames make 32 buffers.
constexpr size_t kGridFrames = 8192;

class RateAndBlockGrid : public ::testing::TestWithParam<std::tuple<TypeIndex, double, int>> {};

TEST_P(RateAndBlockGrid, OutputIsFiniteAndFreeOfSubnormals)
{
    const auto [type, rate, block] = GetParam();
    OpenModule module;
    auto process = module.process(type, static_cast<int32_t>(rate));
    ASSERT_TRUE(process);
    SetAudibleBands(*process);
    EXPECT_EQ(BadSampleIn(Render(*process, type, InputFor(type, kGridFrames), block)), "");
}

INSTANTIATE_TEST_SUITE_P(Validator, RateAndBlockGrid,
                         ::testing::Combine(::testing::ValuesIn(kEveryType),
                                            ::testing::ValuesIn(tolvartesting::kValidatorRates),
                                            ::testing::ValuesIn(tolvartesting::kValidatorBlocks)));

// The module is opened anew for each test and, as a fixture member, outlives the processes a test
// body creates from it.
class Rendering : public ::testing::TestWithParam<TypeIndex> {
protected:
    OpenModule module;
};

// One control moves before each buffer of 32 frames. Render's callback does this for the real-time
// types; it does not run in an offline pass, so the AudioSuite type gets a separate pass for each
// 32 frames.
TEST_P(Rendering, AutomationEvery32SamplesWhileRendering)
{
    const TypeIndex type = GetParam();
    auto process = module.process(type);
    ASSERT_TRUE(process);
    const int32_t controls = process->NumControls();
    tolvartesting::ValueSequence values(13);
    int32_t next = 0;
    // The numbers run from 2 up to the control count and wrap: with 5 controls 2, 3, 4, 5, 2.
    // There must be a control besides the bypass, or the remainder divides by zero. A failed
    // ASSERT leaves only this lambda, so the render itself goes on.
    const auto automate = [&] {
        // Every control but the master bypass, in turn.
        ASSERT_EQ(process->SetControlValue(2 + next++ % (controls - 1), ControlValueAt(values.next())), kDAENoError);
    };
    // Four buffers per control: 5 controls give 20 buffers shared by 4 moving controls, five moves
    // each. The length is a multiple of 32, which keeps the last offline slice inside the input.
    const Channels input = InputFor(type, 32 * 4 * static_cast<size_t>(controls));
    Channels output;
    if (type == kAudioSuiteType) {
        // An offline pass takes the controls as they stand at each buffer.
        output = Channels(1, std::vector<float>());
        for (size_t first = 0; first < input[0].size(); first += 32) {
            automate();
            const Channels piece = Render(*process, type, Channels{std::vector<float>(
                                                            input[0].begin() + first, input[0].begin() + first + 32)},
                                          32);
            output[0].insert(output[0].end(), piece[0].begin(), piece[0].end());
        }
    } else {
        output = Render(*process, type, input, 32, automate);
    }
    EXPECT_EQ(BadSampleIn(output), "");
}

TEST_P(Rendering, EmptyAndOverlongBuffers)
{
    const TypeIndex type = GetParam();
    auto process = module.process(type);
    ASSERT_TRUE(process);
    SetAudibleBands(*process);
    const Channels input = InputFor(type, 64);
    // The outputs start at 123 so that a write during the render of no frames shows up.
    Channels untouched(input.size(), std::vector<float>(16, 123.0f));
    std::vector<const float*> in;
    std::vector<float*> out;
    for (size_t c = 0; c < input.size(); ++c) {
        in.push_back(input[c].data());
        out.push_back(untouched[c].data());
    }
    EXPECT_EQ(process->Render(in, out, 0), 0);
    for (const auto& channel : untouched)
        EXPECT_EQ(channel, std::vector<float>(16, 123.0f));

    // This makes 131077 frames in a single buffer. The 4096 frames after it go through the same
    // process, to check that it still renders ordinary buffers.
    constexpr int32_t kOverlong = 2 * 65536 + 5;
    EXPECT_EQ(BadSampleIn(Render(*process, type, InputFor(type, kOverlong), kOverlong)), "");
    EXPECT_EQ(BadSampleIn(Render(*process, type, InputFor(type, 4096), 512)), "");
}

// The comparison is exact, sample by sample, so state that leaks from one instance into another's
// audio fails the test. The reference process is gone before the four are made.
TEST_P(Rendering, InstancesOnTheirOwnThreadsMatchOneAlone)
{
    constexpr int kInstances = 4;
    const TypeIndex type = GetParam();
    const Channels input = InputFor(type, 16384);
    Channels alone;
    {
        auto single = module.process(type);
        ASSERT_TRUE(single);
        alone = Render(*single, type, input, 256);
    }
    // All processes exist before the first thread starts: a failed ASSERT returns from the test,
    // and destroying a joinable std::thread would end the program.
    std::vector<std::unique_ptr<DAEHostProcess>> processes;
    for (int i = 0; i < kInstances; ++i) {
        processes.push_back(module.process(type));
        ASSERT_TRUE(processes.back());
    }
    // Sized up front, so each thread assigns to its own element and the vector does not reallocate
    // under them. The joins must come before the outputs are read.
    std::vector<Channels> outputs(kInstances);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < kInstances; ++i)
        threads.emplace_back([&, i] { outputs[i] = Render(*processes[i], type, input, 256); });
    for (std::thread& thread : threads)
        thread.join();
    for (size_t i = 0; i < kInstances; ++i)
        EXPECT_EQ(outputs[i], alone) << "instance " << i;
}

INSTANTIATE_TEST_SUITE_P(EveryType, Rendering, ::testing::ValuesIn(kEveryType));

} // namespace
} // namespace rtasconformance
