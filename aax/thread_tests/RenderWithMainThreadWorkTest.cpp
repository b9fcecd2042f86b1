// The AAX module under the host's two threads: the audio thread calls the
// native process procedure without pause while the main thread runs the
// module's timer, moves the chunks "All " and "elck", sets parameters and
// opens, wakes and closes the editor. Built in every 64-bit tree with the
// module; its point is the ThreadSanitizer tree.
#include "aax_host/HostedGui.h"
#include "aax_host/HostedInstance.h"
#include "aax_host/ModuleLibrary.h"
#include "aax_host/RecordingCollection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

constexpr AAX_CTypeID kStateChunk = AAX_FourCC('A', 'l', 'l', ' ');
constexpr AAX_CTypeID kControlsChunk = AAX_FourCC('e', 'l', 'c', 'k');
constexpr std::int32_t kFrames = 256;
constexpr int kMainThreadRounds = 40;
// Lower bound on the audio thread's work, so a quick main thread cannot end the test after a
// handful of renders.
constexpr int kMinimumRenders = 200;

class RenderWithMainThreadWork : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(library.load(TOLVAR_AAX_BUNDLE, &error)) << error;
        ASSERT_EQ(library.registerEffects(collection), AAX_SUCCESS);
        const auto& effect = *collection.effects().front().descriptor;
        // Picks the component whose input stem format has as many channels as the test parameter.
        // The loop does not stop at a match, so a later one would replace an earlier one; with
        // none, the assertion below ends the setup.
        for (const auto& component : effect.components())
            if (AAX_StemFormatChannelCount(static_cast<std::uint32_t>(component->property(
                    AAX_eProperty_InputStemFormat, 0))) == GetParam())
                instance = std::make_unique<aaxhost::HostedInstance>(library, effect, *component, 48000.0);
        ASSERT_TRUE(instance);
        ASSERT_EQ(instance->create(), AAX_SUCCESS);
    }
    void TearDown() override
    {
        // The instance uses the loaded module, so it has to go before the library is unloaded.
        instance.reset();
        library.unload();
    }

    aaxhost::ModuleLibrary library;
    aaxhost::RecordingCollection collection;
    std::unique_ptr<aaxhost::HostedInstance> instance;
};

TEST_P(RenderWithMainThreadWork, AudioThreadRendersWhileTheMainThreadWorks)
{
    // Taken before the audio thread starts: this is the state that odd rounds return to and that
    // the end of the test compares with.
    std::vector<std::uint8_t> firstState, firstControls;
    ASSERT_EQ(instance->saveChunk(kStateChunk, &firstState), AAX_SUCCESS);
    ASSERT_EQ(instance->saveChunk(kControlsChunk, &firstControls), AAX_SUCCESS);

    const auto channels = static_cast<std::size_t>(GetParam());
    // These three atomics carry the test's own signals between the threads; the sample buffers
    // belong to the audio thread alone.
    std::atomic<bool> stop{false};
    std::atomic<int> renders{0};
    std::atomic<bool> finite{true};
    std::thread audio([&] {
        std::vector<std::vector<float>> in(channels, std::vector<float>(kFrames)), out = in;
        std::vector<float*> inputs, outputs;
        for (std::size_t c = 0; c < channels; ++c)
        {
            inputs.push_back(in[c].data());
            outputs.push_back(out[c].data());
        }
        std::uint32_t noise = 1;
        // Stops only when both conditions are met: the main thread has asked for it and at least
        // 200 blocks are done.
        while (!stop.load() || renders.load() < kMinimumRenders)
        {
            for (auto& channel : in)
                for (float& sample : channel)
                {
                    noise = noise * 1664525u + 1013904223u;
                    // The top 24 bits fit a float exactly and scale to -1 up to just under 1, then
                    // to a quarter of that. The unsigned overflow in the step above is well
                    // defined.
                    sample = 0.25f * (static_cast<float>(noise >> 8) / 8388608.0f - 1.0f);
                }
            instance->process(inputs.data(), outputs.data(), kFrames);
            for (const auto& channel : out)
                for (float sample : channel)
                    if (!std::isfinite(sample))
                        finite.store(false);
            renders.fetch_add(1);
        }
    });

    const std::int32_t parameters = instance->parameterCount();
    aaxhost::HostedGui gui(*instance);
    ASSERT_EQ(gui.create(), AAX_SUCCESS);
    // Each round moves one parameter, cycling through indices 1 to parameters - 1, with values
    // from 0 to 1 in sixths. Round 8, for example, sends 1/6.
    for (int round = 0; round < kMainThreadRounds; ++round)
    {
        // Parameter 0 of the list is the master bypass, left alone: its
        // packets travel through the host's own context.
        instance->setValue(instance->parameterID(1 + round % (parameters - 1)), (round % 7) / 6.0);
        std::vector<std::uint8_t> state, controls;
        EXPECT_EQ(instance->saveChunk(kStateChunk, &state), AAX_SUCCESS);
        EXPECT_EQ(instance->saveChunk(kControlsChunk, &controls), AAX_SUCCESS);
        // Even rounds load back what was just saved, while odd rounds jump to the first state, so
        // the parameters really change under the running audio.
        EXPECT_EQ(instance->loadChunk(kStateChunk, round % 2 == 0 ? state : firstState), AAX_SUCCESS);
        EXPECT_EQ(instance->loadChunk(kControlsChunk, controls), AAX_SUCCESS);
        // Opens in rounds 0, 10, 20 and 30 and closes in 5, 15, 25 and 35, so wakeup runs both
        // with and without a window.
        if (round % 10 == 0)
        {
            EXPECT_EQ(gui.openWindow(640, 480), AAX_SUCCESS);
        }
        gui.wakeup();
        if (round % 10 == 5)
            gui.closeWindow();
        library.runPendingMessages(5);
    }
    // The editor is torn down while audio still renders; only afterwards is the thread told to
    // stop.
    gui.closeWindow();
    gui.destroy();
    stop.store(true);
    // The thread works on locals of this function by reference, so it must end before they do and
    // before the results are judged.
    audio.join();

    EXPECT_TRUE(finite.load());
    EXPECT_GE(renders.load(), kMinimumRenders);
    // After all the changes, loading the first state and saving again must reproduce it byte for
    // byte.
    EXPECT_EQ(instance->loadChunk(kStateChunk, firstState), AAX_SUCCESS);
    std::vector<std::uint8_t> again;
    ASSERT_EQ(instance->saveChunk(kStateChunk, &again), AAX_SUCCESS);
    EXPECT_EQ(again, firstState);
}

INSTANTIATE_TEST_SUITE_P(MonoAndStereo, RenderWithMainThreadWork, ::testing::Values(1, 2));

} // namespace
