// What a validator checks of parameters, state and editor: texts through
// the module's own text-to-value, a state that survives being randomised
// over, and an editor opened twice and while audio renders.
#include "ConformanceChecks.h"
#include "ConformanceSupport.h"
#include "aax_host/HostedGui.h"

#include <atomic>
#include <cctype>
#include <thread>

namespace aaxconformance {
namespace {

// Chunk identifiers are exactly four characters, so the trailing space belongs to this one.
constexpr AAX_CTypeID kStateChunk = AAX_FourCC('A', 'l', 'l', ' ');
constexpr AAX_CTypeID kControlsChunk = AAX_FourCC('e', 'l', 'c', 'k');
// Ten steps give eleven values, 0.0, 0.1 and so on to 1.0, with both ends included.
constexpr int kTextSteps = 10;

class ParametersStateAndEditor : public ::testing::TestWithParam<int>
{
protected:
    // GoogleTest builds a new fixture for each test and parameter, so the module is loaded afresh
    // each time. As a member, the bundle also outlives the instance local to the test body.
    LoadedBundle bundle;
};

// Judges by the first character alone: "-inf" and "3 kHz" count as numbers, "Off" and ".5" do not.
// The cast is needed because isdigit is undefined for negative char values.
bool readsAsNumber(const std::string& text)
{
    return !text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '+' || text[0] == '-');
}

// The text of a value, read back by the parameter's own display, lands on a
// value that shows the same text; a numeric text is always taken.
TEST_P(ParametersStateAndEditor, ParameterTextsRoundTripThroughTextToValue)
{
    auto instance = bundle.instance(GetParam());
    ASSERT_TRUE(instance);
    for (const std::string& id : coreParameterIDs(*instance))
        for (int step = 0; step <= kTextSteps; ++step)
        {
            const double value = static_cast<double>(step) / kTextSteps;
            std::string text;
            ASSERT_EQ(instance->stringFromValue(id, value, 0, &text), AAX_SUCCESS);
            // Starts outside the range being stepped through, so a value that was never written
            // shows as -1 in the failure message.
            double found = -1.0;
            const AAX_Result read = instance->valueFromString(id, text, &found);
            if (readsAsNumber(text))
            {
                EXPECT_EQ(read, AAX_SUCCESS) << "parameter " << id << " refuses its own text \"" << text << "\"";
            }
            // A text that is not numeric may be refused without failing the test; a refused
            // numeric one has already been reported above.
            if (read != AAX_SUCCESS)
                continue;
            std::string again;
            ASSERT_EQ(instance->stringFromValue(id, found, 0, &again), AAX_SUCCESS);
            // Texts are compared, not values, because a display may round: two nearby values that
            // both show "1.5" are a correct round trip.
            EXPECT_EQ(again, text) << "parameter " << id << " at " << value << " read back as " << found;
        }
}

// Saved, randomised over, restored: the state saves again byte for byte.
TEST_P(ParametersStateAndEditor, StateSurvivesRandomisationByteForByte)
{
    auto instance = bundle.instance(GetParam());
    ASSERT_TRUE(instance);
    setAudibleBands(*instance);
    std::vector<std::uint8_t> state, controls;
    ASSERT_EQ(instance->saveChunk(kStateChunk, &state), AAX_SUCCESS);
    ASSERT_EQ(instance->saveChunk(kControlsChunk, &controls), AAX_SUCCESS);

    tolvartesting::ValueSequence values(5);
    for (const std::string& id : coreParameterIDs(*instance))
        ASSERT_EQ(instance->setValue(id, values.next()), AAX_SUCCESS);
    std::vector<std::uint8_t> randomised;
    ASSERT_EQ(instance->saveChunk(kStateChunk, &randomised), AAX_SUCCESS);
    // Guards the test itself: if the random values left the state as it was, the comparison after
    // the restore would prove nothing.
    EXPECT_NE(randomised, state) << "the random values did not reach the core";

    // Both chunks are restored before either is saved again, so a change that loading one makes to
    // the other shows up below.
    ASSERT_EQ(instance->loadChunk(kStateChunk, state), AAX_SUCCESS);
    ASSERT_EQ(instance->loadChunk(kControlsChunk, controls), AAX_SUCCESS);
    std::vector<std::uint8_t> again, controlsAgain;
    ASSERT_EQ(instance->saveChunk(kStateChunk, &again), AAX_SUCCESS);
    ASSERT_EQ(instance->saveChunk(kControlsChunk, &controlsAgain), AAX_SUCCESS);
    EXPECT_EQ(again, state);
    EXPECT_EQ(controlsAgain, controls);
}

TEST_P(ParametersStateAndEditor, EditorOpensTwiceAndWhileAudioRenders)
{
    auto instance = bundle.instance(GetParam());
    ASSERT_TRUE(instance);
    aaxhost::HostedGui gui(*instance);
    // The GUI object is created once; the windows opened and closed below all belong to it.
    ASSERT_EQ(gui.create(), AAX_SUCCESS);
    for (int time = 0; time < 2; ++time)
    {
        ASSERT_EQ(gui.openWindow(640, 480), AAX_SUCCESS) << "opening " << time;
        EXPECT_EQ(gui.wakeup(), AAX_SUCCESS);
        ASSERT_EQ(gui.closeWindow(), AAX_SUCCESS);
    }

    std::atomic<bool> stop{false};
    // Written by the audio thread alone while it runs; the test thread reads it only after join,
    // so it needs no lock.
    std::string bad;
    std::thread audio([&] {
        const Channels input = inputFor(GetParam(), 512);
        // Each pass renders 512 frames as four blocks of 128. The loop ends at the stop flag or at
        // the first bad sample, whose message is kept.
        while (!stop.load() && bad.empty())
            bad = badSampleIn(render(*instance, input, 128));
    });
    for (int time = 0; time < 2; ++time)
    {
        // EXPECT rather than ASSERT from here on: an early return would destroy a thread that is
        // still joinable, which terminates the process.
        EXPECT_EQ(gui.openWindow(640, 480), AAX_SUCCESS);
        EXPECT_EQ(gui.wakeup(), AAX_SUCCESS);
        // Runs the message loop for a while with the window open, so that pending messages are
        // handled while the other thread renders.
        bundle.library().runPendingMessages(20);
        EXPECT_EQ(gui.closeWindow(), AAX_SUCCESS);
    }
    stop.store(true);
    // The thread uses the instance and the locals above by reference, so it must end before the
    // result is read and the GUI destroyed.
    audio.join();
    EXPECT_EQ(bad, "");
    gui.destroy();
}

INSTANTIATE_TEST_SUITE_P(MonoAndStereo, ParametersStateAndEditor, ::testing::Values(1, 2));

} // namespace
} // namespace aaxconformance
