// Parameters and programs forwarded to the core, the write suppression and
// the refresh that the core asks for.
#include "TestSupport.h"

#include <algorithm>

namespace aaxtest {
namespace {

// Fills in the name and leaves the rest of the shape at its defaults, so a test that needs a
// display text or a label sets it on the result.
probe::ParameterShape named (std::string name)
{
    probe::ParameterShape parameter;
    parameter.name = std::move (name);
    return parameter;
}

// The request by which the probe plays a core asking for a refresh. Passed to probe::callHost, it
// starts the processor's countdown, and three timer ticks later the refresh runs.
probe::HostRequest updateDisplay()
{
    probe::HostRequest request;
    request.opcode = audioMasterUpdateDisplay;
    return request;
}

//==============================================================================
struct LongNameCase
{
    const char* label;
    // May lie outside the 13 parameters of the core; the cases with 40 and -1 rely on that.
    int index;
    std::string coreName;
    int limit; // 0: the one-argument form
    // The limit counts the whole text, prefix included, so "7: Gain" cut to 4 is "7: G".
    std::string expected;
};

// GoogleTest finds this overload through the namespace of its argument, so it must stay beside the
// struct. A failing case then prints its label instead of raw bytes.
void PrintTo (const LongNameCase& c, std::ostream* os) { *os << c.label; }

class LongNameTest : public ProbeTest, public ::testing::WithParamInterface<LongNameCase>
{
};

// Asks a core with 13 parameters for one name and checks both the finished text and the index that
// reached the core.
TEST_P (LongNameTest, IsIndexColonName)
{
    const auto& c = GetParam();
    auto& shape = probe::nextShape();
    shape.numParams = 13;
    shape.parameters.assign (13, named ("Unused"));

    // Keeps an outside index away from the vector. For 40 and -1 no name is installed, so nothing
    // follows the prefix in the expected text.
    if (c.index >= 0 && c.index < 13)
        shape.parameters[static_cast<std::size_t> (c.index)] = named (c.coreName);

    auto processor = makeProcessor();
    // Zero picks the overload without a length; passing it on as a limit would test a different
    // call.
    const auto name = c.limit == 0 ? processor->getParameterName (c.index) : processor->getParameterName (c.index, c.limit);

    EXPECT_EQ (name.toStdString(), c.expected);

    // The core must be asked with the index as given, even 40 or -1. The emptiness check comes
    // first because the next line reads element 0.
    const auto asked = dispatcherCalls (probeOf (*processor), effGetParamName);
    ASSERT_FALSE (asked.empty());
    EXPECT_EQ (asked[0].index, c.index);
}

// Longer than the limit of 31 used below: "12: " takes four characters, which leaves 27 of these
// 40.
const std::string fortyCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";

INSTANTIATE_TEST_SUITE_P (
    Names, LongNameTest,
    ::testing::Values (LongNameCase { "single digit", 7, "Gain", 0, "7: Gain" },
                       LongNameCase { "two digits", 12, "Output", 0, "12: Output" },
                       LongNameCase { "empty core name", 3, "", 0, "3: " },
                       LongNameCase { "cut to 31", 12, fortyCharacters, 31, "12: " + fortyCharacters.substr (0, 27) },
                       LongNameCase { "cut to 4", 7, "Gain", 4, "7: G" },
                       LongNameCase { "short enough for 31", 7, "Gain", 31, "7: Gain" },
                       LongNameCase { "index beyond the core's, unchecked", 40, "", 0, "40: " },
                       LongNameCase { "negative index, unchecked", -1, "", 0, "-1: " }));

//==============================================================================
struct AutomatableCase
{
    const char* label;
    std::string coreName;
    int index; // -1 and 2 lie outside the core's two parameters
    bool automatable;
};

void PrintTo (const AutomatableCase& c, std::ostream* os) { *os << c.label; }

class AutomatableTest : public ProbeTest, public ::testing::WithParamInterface<AutomatableCase>
{
};

// Both parameters carry the same name, so a case can move its index between 0 and 1 without
// changing the answer; an index outside them must give false even with a good name.
TEST_P (AutomatableTest, FollowsTheCoreName)
{
    const auto& c = GetParam();
    probe::nextShape().parameters = { named (c.coreName), named (c.coreName) };
    auto processor = makeProcessor();

    EXPECT_EQ (processor->isParameterAutomatable (c.index), c.automatable);
}

// The first character decides: "~Hidden" is refused while "A~B" passes. An empty name has no first
// character and is refused as well.
INSTANTIATE_TEST_SUITE_P (Names, AutomatableTest,
                          ::testing::Values (AutomatableCase { "plain name", "Gain", 0, true },
                                             AutomatableCase { "empty", "", 0, false },
                                             AutomatableCase { "single minus", "-", 1, false },
                                             AutomatableCase { "leading minus", "-Gain", 0, false },
                                             AutomatableCase { "leading tilde", "~Hidden", 0, false },
                                             AutomatableCase { "tilde later", "A~B", 1, true },
                                             AutomatableCase { "index numParams", "Gain", 2, false },
                                             AutomatableCase { "negative index", "Gain", -1, false }));

//==============================================================================
struct SampleRateCase
{
    float given;
    // The given rate if it lies from 15000 to 200000, both ends included, otherwise 44100.
    float sent;
};

class SampleRateTest : public ProbeTest, public ::testing::WithParamInterface<SampleRateCase>
{
};

// Calls the rate setter directly, without prepareToPlay, so that a single dispatcher call is to be
// expected.
TEST_P (SampleRateTest, KeepsRatesInsideTheRange)
{
    auto processor = makeProcessor();
    processor->setCoreSampleRate (GetParam().given);

    // The constructor sends a rate too, so a count of one holds just because makeProcessor()
    // without an argument hands over a processor whose construction calls are no longer in the
    // record.
    const auto sent = dispatcherCalls (probeOf (*processor), effSetSampleRate);
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].opt, GetParam().sent);
    EXPECT_EQ (sent[0].index, 0);
    EXPECT_EQ (sent[0].value, 0);
    // The time information tells the core the rate it was given.
    EXPECT_EQ (processor->timeInfo.sampleRate, static_cast<double> (GetParam().sent));
}

// Each end of the range is tried on both sides: 15000 passes and 14999 becomes 44100, 200000
// passes and 200001 becomes 44100. Zero, a rate not yet set, falls back in the same way.
INSTANTIATE_TEST_SUITE_P (Rates, SampleRateTest,
                          ::testing::Values (SampleRateCase { 14999.0f, 44100.0f }, SampleRateCase { 15000.0f, 15000.0f },
                                             SampleRateCase { 48000.0f, 48000.0f },
                                             SampleRateCase { 200000.0f, 200000.0f },
                                             SampleRateCase { 200001.0f, 44100.0f }, SampleRateCase { 0.0f, 44100.0f }));

// The arguments of prepareToPlay differ on purpose from the rate and size set just before. Seeing
// 96000 and 512 at the core shows that 22050 and 64 were not used.
TEST_F (ProbeTest, PreparationPassesTheProcessorsOwnRateAndSize)
{
    auto processor = makeProcessor();
    auto* instance = probeOf (*processor);
    processor->setRateAndBufferSizeDetails (96000.0, 512);
    processor->prepareToPlay (22050.0, 64);

    // The order matters as much as the values: the core is suspended with 0, given its rate and
    // block size, and then resumed with 1.
    const auto calls = callsOfKind (instance, probe::CallKind::Dispatcher);
    ASSERT_EQ (calls.size(), 4u);
    EXPECT_EQ (calls[0].opcode, effMainsChanged);
    EXPECT_EQ (calls[0].value, 0);
    EXPECT_EQ (calls[1].opcode, effSetSampleRate);
    EXPECT_EQ (calls[1].opt, 96000.0f);
    EXPECT_EQ (calls[2].opcode, effSetBlockSize);
    // The block size travels twice, as index and as value, and both must hold 512.
    EXPECT_EQ (calls[2].index, 512);
    EXPECT_EQ (calls[2].value, 512);
    EXPECT_EQ (calls[3].opcode, effMainsChanged);
    EXPECT_EQ (calls[3].value, 1);
}

//==============================================================================
class RefreshTest : public ProbeTest
{
protected:
    // The shape has to be filled in before makeProcessor(), since the core takes its counts from
    // it when it is built. The recorder is added last and so hears nothing from construction.
    void SetUp() override
    {
        ProbeTest::SetUp();
        auto& shape = probe::nextShape();
        shape.numParams = 3;
        shape.numPrograms = 4;
        processor = makeProcessor();
        instance = probeOf (*processor);
        processor->addListener (&host);
    }

    // The recorder is declared after the processor and would be destroyed before it, so it is
    // unregistered first. The processor then goes before the base fixture is taken down.
    void TearDown() override
    {
        processor->removeListener (&host);
        processor.reset();
        ProbeTest::TearDown();
    }

    // Steps the countdown by hand. JUCE delivers timer callbacks through the message loop, which
    // these tests do not run, so the number of ticks is exact.
    void ticks (int count)
    {
        for (int i = 0; i < count; ++i)
            processor->timerCallback();
    }

    // Counts the writes since the record was last cleared.
    std::size_t coreWrites() const { return callsOfKind (instance, probe::CallKind::SetParameter).size(); }

    std::unique_ptr<TolvarAudioProcessor> processor;
    probe::Instance* instance = nullptr;
    ParameterChangeRecorder host;
};

// Writes start out suppressed, and a completed refresh lifts that. The same write is made before
// and after, and only the second may reach the core.
TEST_F (RefreshTest, HostWritesReachTheCoreOnlyAfterTheFirstRefresh)
{
    processor->setParameter (1, 0.25f);
    EXPECT_EQ (coreWrites(), 0u);

    probe::callHost (instance, updateDisplay());
    ticks (3);
    // Drops what the request and the refresh recorded, so that the next list holds the one write
    // under test.
    probe::clearCalls (instance);

    processor->setParameter (1, 0.25f);
    const auto writes = callsOfKind (instance, probe::CallKind::SetParameter);
    ASSERT_EQ (writes.size(), 1u);
    EXPECT_EQ (writes[0].index, 1);
    EXPECT_EQ (writes[0].parameterValue, 0.25f);

    // Passed on without a range test.
    processor->setParameter (9, 0.5f);
    EXPECT_EQ (callsOfKind (instance, probe::CallKind::SetParameter).back().index, 9);
}

// A change coming from the core is reported to the host both times, but written back to the core
// just once the suppression is off.
TEST_F (RefreshTest, CoreAutomationIsWrittenBackOnlyOnceWritesPass)
{
    processor->coreParameterAutomated (0, 0.5f);
    EXPECT_EQ (coreWrites(), 0u);
    ASSERT_EQ (host.changes.size(), 1u);

    // Set by hand, because a real refresh would report all three parameters and spoil the count of
    // changes.
    processor->suppressCoreWrites = false;
    processor->coreParameterAutomated (0, 0.75f);
    ASSERT_EQ (coreWrites(), 1u);
    EXPECT_EQ (host.changes.size(), 2u);
}

TEST_F (RefreshTest, CountdownRefreshesOnTheThirdTick)
{
    for (int i = 0; i < 3; ++i)
        probe::setParameterValue (instance, i, 0.1f * static_cast<float> (i + 1));

    // Puts the core on program 2 and then makes the processor's own copy stale, so that a final 2
    // can come only from asking the core.
    processor->setCurrentProgram (2);
    processor->currentProgram = 0;
    probe::callHost (instance, updateDisplay());
    probe::clearCalls (instance);

    // The countdown stands at 3 after the request. The third tick brings it to 0 and refreshes,
    // the fourth takes it to -1, and there it rests.
    const int expectedCounts[] = { 2, 1, 0, -1, -1 };

    for (int tick = 0; tick < 5; ++tick)
    {
        processor->timerCallback();
        EXPECT_EQ (processor->refreshCountdown, expectedCounts[tick]) << "tick " << tick + 1;
        // Nothing is reported on ticks one and two. From the third on the count stays at 3, so the
        // refresh ran once.
        EXPECT_EQ (host.changes.size(), tick < 2 ? 0u : 3u) << "tick " << tick + 1;
    }

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (host.changes[static_cast<std::size_t> (i)].index, i);
        EXPECT_EQ (host.changes[static_cast<std::size_t> (i)].value, 0.1f * static_cast<float> (i + 1));
    }

    EXPECT_EQ (processor->currentProgram, 2);
    EXPECT_FALSE (processor->suppressCoreWrites);
    EXPECT_FALSE (processor->refreshing);
    // A refresh carries values from core to host; none of them may return as a write.
    EXPECT_EQ (coreWrites(), 0u);
    EXPECT_EQ (dispatcherCalls (instance, effGetProgram).size(), 1u);
}

// After one tick 2 are left, and the second request puts the count back to 3. Two more ticks leave
// 1 and no refresh, the next one runs it, and five further ticks add nothing.
TEST_F (RefreshTest, ASecondRequestStartsTheCountAgain)
{
    probe::callHost (instance, updateDisplay());
    ticks (1);
    probe::callHost (instance, updateDisplay());
    ticks (2);
    EXPECT_TRUE (host.changes.empty());
    ticks (1);
    EXPECT_EQ (host.changes.size(), 3u);
    ticks (5);
    EXPECT_EQ (host.changes.size(), 3u);
}

// The third tick falls inside the restore, so the count runs out without a refresh. Later ticks
// take it to -1 instead of trying again, and the suppression stays on because no refresh has
// completed.
TEST_F (RefreshTest, ARefreshDueDuringARestoreDoesNothingAndIsNotRepeated)
{
    probe::callHost (instance, updateDisplay());
    ticks (2);
    processor->restoringState = true;
    ticks (1);
    processor->restoringState = false;
    ticks (3);

    EXPECT_TRUE (host.changes.empty());
    EXPECT_EQ (processor->refreshCountdown, -1);
    EXPECT_TRUE (processor->suppressCoreWrites);
}

// A listener that asks for another refresh while one runs must not start
// a nested one.
TEST_F (RefreshTest, ARefreshDoesNotNest)
{
    struct Reentering : ParameterChangeRecorder
    {
        TolvarAudioProcessor* processor = nullptr;
        void audioProcessorParameterChanged (juce::AudioProcessor* p, int index, float value) override
        {
            ParameterChangeRecorder::audioProcessorParameterChanged (p, index, value);
            // Asks for a new refresh from inside each report. Without a guard, every nested
            // refresh would report again and the calls would never end.
            processor->refreshParametersFromCore();
        }
    } reentering;
    // Must be set before the listener is added, since the callback uses the pointer unchecked.
    reentering.processor = processor.get();
    processor->addListener (&reentering);

    processor->refreshParametersFromCore();
    // The listener is a local of this test while the processor lives on until TearDown, so it has
    // to be taken off here.
    processor->removeListener (&reentering);

    // Three reports and one program query are the trace of a single refresh; a nested one would
    // add to both.
    EXPECT_EQ (reentering.changes.size(), 3u);
    EXPECT_EQ (dispatcherCalls (instance, effGetProgram).size(), 1u);
}

// The one countdown test that runs on real time. It pumps the message loop in steps of 50 ms,
// stops as soon as a change arrives, and gives up after 100 steps, about 5 seconds.
TEST_F (RefreshTest, JucesTimerDrivesTheCountdown)
{
    probe::callHost (instance, updateDisplay());

    for (int wait = 0; wait < 100 && host.changes.empty(); ++wait)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    EXPECT_EQ (host.changes.size(), 3u);
    EXPECT_FALSE (processor->suppressCoreWrites);
}

//==============================================================================
TEST_F (ProbeTest, ParameterReadsAndTexts)
{
    auto& shape = probe::nextShape();
    shape.numParams = 2;
    shape.parameters = { named ("Gain"), named ("Freq") };
    shape.parameters[0].display = "-3.5";
    shape.parameters[1].label = "Hz";
    auto processor = makeProcessor();
    auto* instance = probeOf (*processor);
    probe::setParameterValue (instance, 1, 0.625f);

    EXPECT_EQ (processor->getNumParameters(), 2);
    EXPECT_EQ (processor->getParameter (1), 0.625f);
    EXPECT_EQ (processor->getCoreParameter (1), 0.625f);
    EXPECT_EQ (processor->getParameterText (0), "-3.5");
    // The number of steps does not depend on the index, not even on one far outside the two
    // parameters.
    EXPECT_EQ (processor->getParameterNumSteps (99), 100);

    // Old text in the buffer shows whether the call really wrote to it.
    char label[64] = "stale";
    processor->getCoreParameterLabel (1, label);
    EXPECT_STREQ (label, "Hz");

    // From here to the next check the record must stay empty, so the earlier reads are removed.
    probe::clearCalls (instance);

    // The own operations test their index; getParameter passes it on.
    processor->getCoreParameterLabel (2, label);
    EXPECT_STREQ (label, "");
    EXPECT_EQ (processor->getCoreParameter (2), 0.0f);
    EXPECT_EQ (processor->getCoreParameter (-1), 0.0f);
    processor->setCoreParameter (2, 0.5f);
    processor->coreParameterAutomated (2, 0.5f);
    EXPECT_TRUE (probe::callsOf (instance).empty());

    processor->getParameter (5);
    const auto reads = callsOfKind (instance, probe::CallKind::GetParameter);
    ASSERT_EQ (reads.size(), 1u);
    EXPECT_EQ (reads[0].index, 5);

    // State restore writes through this one, whatever the suppression.
    ASSERT_TRUE (processor->suppressCoreWrites);
    // Index 0 is in range and the suppression is on, yet the value must change in the core.
    processor->setCoreParameter (0, 0.5f);
    EXPECT_EQ (probe::parameterValue (instance, 0), 0.5f);
}

TEST_F (ProbeTest, ProgramsComeFromTheCore)
{
    auto& shape = probe::nextShape();
    shape.numPrograms = 4;
    shape.programNames = { "Zero", "One", "Two", "Three" };
    auto processor = makeProcessor();
    auto* instance = probeOf (*processor);

    EXPECT_EQ (processor->getNumPrograms(), 4);

    processor->setCurrentProgram (2);
    const auto set = dispatcherCalls (instance, effSetProgram);
    ASSERT_EQ (set.size(), 1u);
    // The program number goes in the value; the index stays 0.
    EXPECT_EQ (set[0].index, 0);
    EXPECT_EQ (set[0].value, 2);
    EXPECT_EQ (processor->currentProgram, 2);

    // The argument is ignored and the name of the current program, 2, comes back, even though 5 is
    // beyond the four programs.
    EXPECT_EQ (processor->getProgramName (5), "Two");

    // Makes the own copy wrong. The getter must ask the core and also put its answer back into the
    // field.
    processor->currentProgram = 0;
    EXPECT_EQ (processor->getCurrentProgram(), 2);
    EXPECT_EQ (processor->currentProgram, 2);

    // Renaming from the host is dropped: the core keeps its name and gets no call.
    processor->changeProgramName (2, "Renamed");
    EXPECT_EQ (probe::programName (instance, 2), "Two");
    EXPECT_EQ (dispatcherCalls (instance, effSetProgramName).size(), 0u);
}

} // namespace
} // namespace aaxtest
