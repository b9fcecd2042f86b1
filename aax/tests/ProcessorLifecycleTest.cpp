// Construction and destruction: what the core sees, the latency, the timer
// and the library's lifetime, with a core and without one.
#include "TestSupport.h"

#include "processor/PluginFactory.h"
#include "processor/TolvarAudioProcessorEditor.h"

namespace aaxtest {
namespace {

using LifecycleTest = ProbeTest;

// Checks the constructor's calls in full, since a core must be open before it is configured and is
// set up while suspended.
TEST_F (LifecycleTest, ConstructionOpensSuspendsConfiguresAndResumesTheCore)
{
    // Has to be set before construction, because the processor takes its latency from the core
    // there.
    probe::nextShape().initialDelay = 123;
    // The argument keeps the calls made during construction in the record; without it a test
    // starts from an empty one.
    auto processor = makeProcessor (true);
    auto* instance = probeOf (*processor);
    ASSERT_NE (instance, nullptr);

    EXPECT_EQ (probe::dispatcherOpcodes (instance),
               (std::vector<VstInt32> { effOpen, effMainsChanged, effSetSampleRate, effSetBlockSize, effMainsChanged }));

    const auto calls = callsOfKind (instance, probe::CallKind::Dispatcher);
    ASSERT_EQ (calls.size(), 5u);
    EXPECT_EQ (calls[0].index, 0);
    EXPECT_EQ (calls[0].value, 0);
    EXPECT_EQ (calls[0].ptr, nullptr);
    EXPECT_EQ (calls[1].index, 0);
    EXPECT_EQ (calls[1].value, 0);
    // The host has given no rate or size yet. The size goes out as 0, while the rate is the 44100
    // that also stands in for a rate of 0.
    EXPECT_EQ (calls[2].opt, 44100.0f);
    EXPECT_EQ (calls[2].index, 0);
    EXPECT_EQ (calls[2].value, 0);
    EXPECT_EQ (calls[2].ptr, nullptr);
    EXPECT_EQ (calls[3].index, 0);
    EXPECT_EQ (calls[3].value, 0);
    // Resuming sends 1 as index and as value, where suspending sent 0 in both.
    EXPECT_EQ (calls[4].index, 1);
    EXPECT_EQ (calls[4].value, 1);

    // With its address in the core's record, the processor can be found by code that holds just
    // the AEffect.
    EXPECT_EQ (processor->coreEffect->resvd1, reinterpret_cast<VstIntPtr> (processor.get()));
    EXPECT_EQ (processor->getLatencySamples(), 123);
    EXPECT_TRUE (processor->coreReady);
    EXPECT_TRUE (processor->isTimerRunning());
    // In milliseconds; three ticks of the countdown thus take about 300.
    EXPECT_EQ (processor->getTimerInterval(), 100);
    EXPECT_NE (processor->coreModule, nullptr);
    EXPECT_TRUE (messageBoxes.boxes.empty());
}

TEST_F (LifecycleTest, FieldsStartAsDocumented)
{
    auto processor = makeProcessor();

    // The first refresh is due as if the core had asked for it.
    EXPECT_EQ (processor->refreshCountdown, TolvarAudioProcessor::refreshTicks);
    EXPECT_FALSE (processor->editorResizePending);
    EXPECT_EQ (processor->currentProgram, 0);
    EXPECT_FALSE (processor->refreshing);
    EXPECT_FALSE (processor->restoringState);
    EXPECT_TRUE (processor->suppressCoreWrites);

    const auto& info = processor->timeInfo;
    EXPECT_EQ (info.sampleRate, 44100.0);
    EXPECT_EQ (info.tempo, 120.0);
    EXPECT_EQ (info.timeSigNumerator, 4);
    EXPECT_EQ (info.timeSigDenominator, 4);
    EXPECT_EQ (info.ppqPos, 0.0);
    // Position and tempo are marked valid. The time signature fields hold 4/4 but carry no flag of
    // their own.
    EXPECT_EQ (info.flags, kVstPpqPosValid | kVstTempoValid);
    EXPECT_EQ (info.samplePos, 0.0);
    EXPECT_EQ (info.barStartPos, 0.0);

    // 65,536 zeroed records behind the header, then two null pointers.
    ASSERT_NE (processor->eventBuffer, nullptr);
    EXPECT_EQ (processor->eventBuffer->numEvents, 0);
    // VstEvents declares its pointer array with a short fixed length, so the slots are reached by
    // byte offset instead of indexing the member past its bound.
    auto** slots = reinterpret_cast<VstEvent**> (reinterpret_cast<char*> (processor->eventBuffer)
                                                 + offsetof (VstEvents, events));
    const VstMidiEvent zero {};

    // ASSERT ends the test at the first bad slot; EXPECT could print tens of thousands of
    // failures.
    for (int i = 0; i < TolvarAudioProcessor::eventCapacity; ++i)
    {
        ASSERT_NE (slots[i], nullptr) << i;
        ASSERT_EQ (std::memcmp (slots[i], &zero, sizeof zero), 0) << i;
    }

    EXPECT_EQ (slots[TolvarAudioProcessor::eventCapacity], nullptr);
    EXPECT_EQ (slots[TolvarAudioProcessor::eventCapacity + 1], nullptr);
    // With 8-byte pointers the header takes 16 bytes and the 65,536 + 2 slots take 524,304, which
    // makes 524,320.
    EXPECT_EQ (TolvarAudioProcessor::eventListBytes, 524320u);
}

// Destruction must suspend the core before closing it, and release the library after that.
TEST_F (LifecycleTest, DestructionSuspendsClosesAndFreesTheLibrary)
{
    auto processor = makeProcessor();
    auto* instance = probeOf (*processor);
    ASSERT_TRUE (isLibraryLoaded (probeCorePath()));

    processor.reset();

    // The instance is read after its processor and library are gone, so the probe's record has to
    // outlive both.
    EXPECT_EQ (probe::dispatcherOpcodes (instance), (std::vector<VstInt32> { effMainsChanged, effClose }));
    EXPECT_EQ (dispatcherCalls (instance, effMainsChanged)[0].value, 0);
    EXPECT_TRUE (probe::isClosed (instance));
    EXPECT_FALSE (isLibraryLoaded (probeCorePath()));
}

// Opening one library twice gives the same handle and a count of two. The first destruction
// therefore leaves it loaded and the second unloads it.
TEST_F (LifecycleTest, EachInstanceHasItsOwnCoreFromOneLibrary)
{
    auto first = makeProcessor();
    auto second = makeProcessor();

    EXPECT_NE (first->coreEffect, second->coreEffect);
    EXPECT_EQ (first->coreModule, second->coreModule);

    first.reset();
    EXPECT_TRUE (isLibraryLoaded (probeCorePath()));
    second.reset();
    EXPECT_FALSE (isLibraryLoaded (probeCorePath()));
}

// The library loads and its entry is found, but the entry returns no record. One message box
// appears, and the module is still held until the processor goes.
TEST_F (LifecycleTest, AnEntryWithoutRecordLeavesNoCoreAndFreesTheLibraryAtDestruction)
{
    probe::nextShape().entry = probe::EntryResult::Null;
    auto processor = makeProcessor();

    ASSERT_EQ (messageBoxes.boxes.size(), 1u);
    EXPECT_EQ (messageBoxes.boxes[0].text, "Plug-in core lib failed to load.");
    EXPECT_EQ (messageBoxes.boxes[0].caption, "");
    EXPECT_EQ (messageBoxes.boxes[0].type, 0u);
    EXPECT_EQ (messageBoxes.boxes[0].owner, nullptr);

    EXPECT_EQ (processor->coreEffect, nullptr);
    EXPECT_NE (processor->coreModule, nullptr);
    EXPECT_NE (processor->coreEntry, nullptr);
    EXPECT_FALSE (processor->coreReady);
    EXPECT_FALSE (processor->isTimerRunning());
    EXPECT_EQ (processor->getLatencySamples(), 0);
    EXPECT_TRUE (isLibraryLoaded (probeCorePath()));

    processor.reset();
    EXPECT_FALSE (isLibraryLoaded (probeCorePath()));
}

// An instance without a core answers from its own defaults and calls
// nothing; the probe would have recorded any call on any of its instances.
TEST_F (LifecycleTest, WithoutACoreNothingReachesACore)
{
    probe::nextShape().entry = probe::EntryResult::Null;
    auto processor = makeProcessor();

    EXPECT_EQ (processor->getNumParameters(), 0);
    EXPECT_EQ (processor->getNumPrograms(), 1);
    EXPECT_EQ (processor->getParameterName (0), "");
    EXPECT_EQ (processor->getParameterText (0), "");
    EXPECT_EQ (processor->getProgramName (0), "");
    EXPECT_EQ (processor->getParameter (0), 0.0f);
    EXPECT_FALSE (processor->isParameterAutomatable (0));
    EXPECT_EQ (processor->getParameterNumSteps (0), 100);
    EXPECT_EQ (processor->getCoreParameter (0), 0.0f);

    // Without a core the label must still be overwritten with an empty string, not left as it was.
    char label[64] = "stale";
    processor->getCoreParameterLabel (0, label);
    EXPECT_STREQ (label, "");

    // The number is remembered even though there is no core to tell.
    processor->setCurrentProgram (3);
    EXPECT_EQ (processor->currentProgram, 3);

    processor->setParameter (0, 0.5f);
    processor->setCoreParameter (0, 0.5f);
    processor->setRateAndBufferSizeDetails (48000.0, 256);
    processor->prepareToPlay (48000.0, 256);
    // One tick before the end of the count, so the next callback is the one where a refresh falls
    // due.
    processor->refreshCountdown = 1;
    processor->timerCallback();
    processor.reset();

    // Looks at every instance after destruction, so the destructor is covered too. The call to the
    // entry itself is the one kind allowed.
    for (auto* instance : probe::instances())
        for (const auto& call : probe::callsOf (instance))
            EXPECT_EQ (call.kind, probe::CallKind::Entry);
}

TEST_F (LifecycleTest, FixedAnswers)
{
    auto processor = makeProcessor();

    EXPECT_EQ (processor->getName(), "ZRV Tarvine2");
    EXPECT_EQ (processor->getInputChannelName (0), "1");
    // Channel names count from one, so index 1 is "2".
    EXPECT_EQ (processor->getOutputChannelName (1), "2");
    EXPECT_TRUE (processor->isInputChannelStereoPair (0));
    EXPECT_TRUE (processor->isOutputChannelStereoPair (1));
    EXPECT_FALSE (processor->silenceInProducesSilenceOut());
    EXPECT_EQ (processor->getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi());
    EXPECT_TRUE (processor->hasEditor());
    EXPECT_EQ (processor->getParameterDefaultValue (0), 0.0f);
    EXPECT_EQ (processor->getParameterLabel (0), "");
}

TEST_F (LifecycleTest, TheFactoryMakesAProcessorOnItsOwnCore)
{
    // The factory returns a raw pointer that the caller owns; the smart pointer takes it over at
    // once.
    std::unique_ptr<juce::AudioProcessor> created (createPluginFilter());
    auto* processor = dynamic_cast<TolvarAudioProcessor*> (created.get());

    ASSERT_NE (processor, nullptr);
    EXPECT_NE (probeOf (*processor), nullptr);
    EXPECT_TRUE (processor->coreReady);
}

TEST_F (LifecycleTest, TheEditorIs400By300)
{
    auto processor = makeProcessor();
    // Declared after the processor and so destroyed before it, as the editor keeps a reference to
    // its processor.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());

    ASSERT_NE (dynamic_cast<TolvarAudioProcessorEditor*> (editor.get()), nullptr);
    EXPECT_EQ (&static_cast<TolvarAudioProcessorEditor*> (editor.get())->tolvarProcessor, processor.get());
    EXPECT_EQ (editor->getWidth(), 400);
    EXPECT_EQ (editor->getHeight(), 300);
}

} // namespace
} // namespace aaxtest
