/*
 * Runs CPluginWrapper's loading and teardown against a probe core that records the calls it gets.
 * A test shapes the next probe, loads it, and then compares the recorded opcodes and the wrapper's
 * public fields with what it expects. Where only later calls matter, the record is cleared just
 * before the step under test, so that the calls of opening do not count. Failed loads run through
 * one table, and the window class is checked by trying to create a window with it.
 */
#include <gtest/gtest.h>

#include "wrapper_test_support.h"
#include "EditorWindowClass.h"
#include "win32_testing.h"

namespace {

using Loading = WrapperTest;

TEST_F(Loading, OpensTheCoreAndTellsItTheRateOfOpening)
{
    probe::Shape shape;
    shape.numParams = 3;
    auto wrapper = LoadedWrapper(shape);

    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(wrapper->coreOpen);
    EXPECT_TRUE(wrapper->coreLoaded);
    EXPECT_EQ(wrapper->coreEffect, probe::effectOf(Probe()));
    // The core must hold the wrapper's address, since the host callback has no other way back to
    // it.
    EXPECT_EQ(probe::effectOf(Probe())->resvd1, reinterpret_cast<VstIntPtr>(wrapper.get()));
    const auto calls = DispatcherCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].opcode, effOpen);
    EXPECT_EQ(calls[1].opcode, effSetSampleRate);
    EXPECT_EQ(calls[1].opt, 44100.0f);
    // LoadCore sends the opening rate straight to the core and not through SetSampleRate, so the
    // wrapper's own field is still zero.
    EXPECT_EQ(wrapper->coreSampleRate, 0);
    // This value does not come from LoadCore either; the time info has it from construction.
    EXPECT_EQ(wrapper->timeInfo.sampleRate, 44100.0);
    EXPECT_EQ(wrapper->GetNumParams(), 3);
    ASSERT_NE(wrapper->paramLocked, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(wrapper->IsParameterLocked(i));
}

TEST_F(Loading, FindsTheCapitalisedEntryWhenMainIsAbsent)
{
    // The library is loaded by bare file name, so changing the search folder selects another build
    // of the probe.
    SetDllDirectoryA(PROBE_CAPITAL_MAIN_DIR);
    auto wrapper = LoadedWrapper(probe::Shape{});
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(wrapper->coreOpen);
}

// One way for a load to fail, with the library and the entry result that bring it about and the
// three outcomes that tell the cases apart.
struct FailedLoad
{
    const char* name;
    const char* folder;
    const char* fileName;
    probe::EntryResult entry;
    bool boxShown;
    bool coreLoaded;
    bool backPointerSet;
};

// GoogleTest finds this by name lookup and prints the case's name instead of its raw bytes.
void PrintTo(const FailedLoad& failure, std::ostream* out)
{
    *out << failure.name;
}

class LoadFailures : public WrapperTest, public ::testing::WithParamInterface<FailedLoad>
{
};

// After each failure the wrapper must act as if it had no core: getters give their neutral
// answers, and calls go nowhere.
TEST_P(LoadFailures, LeaveTheWrapperWithoutACore)
{
    const FailedLoad& failure = GetParam();
    SetDllDirectoryA(failure.folder);
    probe::nextShape().entry = failure.entry;
    // These values differ from what is expected below, so a record taken over by mistake would
    // show: 4 parameters, a latency of 64 and 6 channels instead of 0, 0 and 2.
    probe::nextShape().numParams = 4;
    probe::nextShape().initialDelay = 64;
    probe::nextShape().numInputs = 6;
    CPluginWrapper wrapper(nullptr);
    wrapper.LoadCore(failure.fileName);

    if (failure.boxShown) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Plug-in core lib failed to load.");
        EXPECT_EQ(boxes[0].caption, "");
        EXPECT_EQ(boxes[0].type, 0u);
        EXPECT_EQ(boxes[0].owner, nullptr);
    } else {
        EXPECT_TRUE(boxes.empty());
    }
    // coreOpen is false after every failure, while coreLoaded depends on how far LoadCore got.
    EXPECT_FALSE(wrapper.coreOpen);
    EXPECT_EQ(wrapper.coreEffect, nullptr);
    EXPECT_EQ(wrapper.coreLoaded, failure.coreLoaded);
    EXPECT_EQ(wrapper.GetNumParams(), 0);
    EXPECT_EQ(wrapper.GetLatency(), 0);
    std::int32_t channels = 0;
    wrapper.GetChannelCount(&channels);
    EXPECT_EQ(channels, 2);
    // Nothing reaches a record that was not accepted.
    EXPECT_EQ(wrapper.GetParameter(0), 0.0f);
    // The effect of this call is not read back here; the record of calls at the end shows whether
    // it reached the core.
    wrapper.SetParameter(0, 0.5f);
    // Starts with text in it, so the empty result proves that the buffer was written.
    char text[16] = "untouched";
    wrapper.GetParamName(0, text);
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(wrapper.CanBeAutomated(0));
    wrapper.Resume();
    EXPECT_FALSE(wrapper.coreResumed);
    // Input and output share one buffer, and its last sample must come through ProcessCore
    // unchanged.
    float samples[4] = {1, 2, 3, 4};
    float* buffers[2] = {samples, samples};
    wrapper.ProcessCore(buffers, buffers, 4);
    EXPECT_EQ(samples[3], 4.0f);
    // A probe exists only where the entry function ran. There, the entry call must be the only one
    // recorded, so neither effOpen nor effClose was sent.
    if (probe::Instance* instance = probe::lastInstance()) {
        EXPECT_EQ(probe::effectOf(instance)->resvd1 != 0, failure.backPointerSet);
        for (const probe::Call& call : probe::callsOf(instance))
            EXPECT_EQ(call.kind, probe::CallKind::Entry);
    }
}

// The last two rows show no box, as a record did come back. They differ in the back pointer,
// because LoadCore tests the dispatcher before it sets resvd1 and the magic after.
INSTANTIATE_TEST_SUITE_P(
    EachFailure, LoadFailures,
    ::testing::Values(FailedLoad{"NoLibrary", PROBE_MAIN_DIR, "No Such Core.dll", probe::EntryResult::Record, true,
                                 false, false},
                      FailedLoad{"NoEntry", PROBE_NO_ENTRY_DIR, kCoreFileName, probe::EntryResult::Record, true,
                                 false, false},
                      FailedLoad{"NullRecord", PROBE_MAIN_DIR, kCoreFileName, probe::EntryResult::Null, true, false,
                                 false},
                      FailedLoad{"NullDispatcher", PROBE_MAIN_DIR, kCoreFileName,
                                 probe::EntryResult::NullDispatcher, false, true, false},
                      FailedLoad{"WrongMagic", PROBE_MAIN_DIR, kCoreFileName, probe::EntryResult::WrongMagic, false,
                                 true, true}),
    [](const ::testing::TestParamInfo<FailedLoad>& info) { return info.param.name; });

struct ChannelCase
{
    VstInt32 inputs;
    VstInt32 outputs;
    std::int32_t expected;
};

TEST_F(Loading, ChannelCountIsTheWiderSideAndAtLeastTwo)
{
    // The last row has a negative input count: the wider side is 1, which the lower limit raises
    // to 2.
    const ChannelCase cases[] = {{1, 1, 2}, {0, 0, 2}, {4, 2, 4}, {1, 6, 6}, {-3, 1, 2}};
    for (const ChannelCase& c : cases) {
        probe::Shape shape;
        shape.numInputs = c.inputs;
        shape.numOutputs = c.outputs;
        auto wrapper = LoadedWrapper(shape);
        std::int32_t channels = 0;
        wrapper->GetChannelCount(&channels);
        EXPECT_EQ(channels, c.expected) << c.inputs << " in, " << c.outputs << " out";
    }
}

TEST_F(Loading, DeletingAResumedCoreSuspendsClosesAndFreesTheLibrary)
{
    auto wrapper = LoadedWrapper(probe::Shape{});
    wrapper->Resume();
    probe::Instance* instance = Probe();
    // Drops the calls of opening and resuming, so the counts below cover teardown alone.
    probe::clearCalls(instance);
    ASSERT_TRUE(IsCoreLibraryLoaded());

    wrapper.reset();

    const auto calls = probe::callsOf(instance);
    ASSERT_EQ(calls.size(), 2u);
    // The core has to be switched off, with a value of 0, before it is closed.
    EXPECT_EQ(calls[0].opcode, effMainsChanged);
    EXPECT_EQ(calls[0].index, 0);
    EXPECT_EQ(calls[0].value, 0);
    EXPECT_EQ(calls[1].opcode, effClose);
    EXPECT_TRUE(probe::isClosed(instance));
    // Destroying the wrapper must also give back its hold on the library.
    EXPECT_FALSE(IsCoreLibraryLoaded());
}

TEST_F(Loading, UnloadWithoutResumeOnlyClosesAndKeepsWhatWasLearnt)
{
    probe::Shape shape;
    shape.numParams = 5;
    shape.numOutputs = 4;
    auto wrapper = LoadedWrapper(shape);
    // Both values differ from their defaults, so the checks after unloading show that they were
    // kept and not set afresh.
    wrapper->SetSampleRate(48000.0f);
    wrapper->SetBlockSize(256);
    probe::clearCalls(Probe());

    wrapper->UnloadCore();

    // The core was not resumed and has no open editor, so UnloadCore skips both of those steps.
    EXPECT_EQ(Opcodes(), std::vector<VstInt32>{effClose});
    EXPECT_FALSE(wrapper->coreOpen);
    EXPECT_EQ(wrapper->coreEffect, nullptr);
    EXPECT_EQ(wrapper->coreDispatcher, nullptr);
    // Unloading clears the core pointers and coreOpen, but not coreLoaded or the figures taken
    // from the core and the host.
    EXPECT_TRUE(wrapper->coreLoaded);
    EXPECT_EQ(wrapper->channelCount, 4);
    EXPECT_EQ(wrapper->coreSampleRate, 48000);
    EXPECT_EQ(wrapper->coreBlockSize, 256);
    EXPECT_FALSE(IsCoreLibraryLoaded());
}

TEST_F(Loading, LoadingAgainClosesTheOpenCoreFirstAndForgetsItsLocks)
{
    probe::Shape shape;
    shape.numParams = 3;
    auto wrapper = LoadedWrapper(shape);
    probe::Instance* first = Probe();
    // An automation value of 2.0 lies outside 0 to 1, so the host callback locks parameter 1
    // instead of reporting a change.
    probe::HostRequest outOfRange;
    outOfRange.opcode = audioMasterAutomate;
    outOfRange.index = 1;
    outOfRange.opt = 2.0f;
    probe::callHost(first, outOfRange);
    ASSERT_TRUE(wrapper->IsParameterLocked(1));
    // Clears the first core's record, so that the effClose sent by the second load stands alone.
    probe::clearCalls(first);

    wrapper->LoadCore(kCoreFileName);

    EXPECT_EQ(probe::dispatcherOpcodes(first), std::vector<VstInt32>{effClose});
    probe::Instance* second = Probe();
    // The first probe's record is still held, so a new address shows that a second core was really
    // created.
    ASSERT_NE(second, first);
    EXPECT_EQ(wrapper->coreEffect, probe::effectOf(second));
    EXPECT_EQ(probe::effectOf(second)->resvd1, reinterpret_cast<VstIntPtr>(wrapper.get()));
    EXPECT_EQ(probe::dispatcherOpcodes(second), (std::vector<VstInt32>{effOpen, effSetSampleRate}));
    // LoadCore replaces the lock array with a zeroed one, even when the same library is loaded
    // again.
    EXPECT_FALSE(wrapper->IsParameterLocked(1));
    probe::clearCalls(second);
    // A write that arrives shows the parameter is free in use and not just in the flag.
    wrapper->SetParameter(1, 0.5f);
    EXPECT_EQ(probe::parameterValue(second, 1), 0.5f);
}

// A rejected core leaves coreOpen false, and UnloadCore returns at once in that state, so the
// library has to be freed by the wrapper's destruction itself.
TEST_F(Loading, ARejectedLibraryIsNotLeftLoadedAfterTeardown)
{
    probe::nextShape().entry = probe::EntryResult::WrongMagic;
    {
        CPluginWrapper wrapper(nullptr);
        wrapper.LoadCore(kCoreFileName);
        // The rejected library stays loaded for as long as the wrapper lives.
        EXPECT_TRUE(IsCoreLibraryLoaded());
    }
    EXPECT_FALSE(IsCoreLibraryLoaded());
}

// Resume and Suspend must be harmless on a wrapper that has not loaded anything.
TEST_F(Loading, AWrapperWithoutACoreSendsNothingAtTeardown)
{
    auto wrapper = std::make_unique<CPluginWrapper>(nullptr);
    wrapper->Resume();
    wrapper->Suspend();
    EXPECT_FALSE(wrapper->coreResumed);
    wrapper.reset();
    // No probe was ever created, so there was nothing that could have received a call.
    EXPECT_TRUE(probe::instances().empty());
}

// Creation fails while the class is not registered, so the returned handle tells whether it
// exists. The name is written out here and has to match kEditorWindowClassName.
HWND ChildOfDesktopWithClass()
{
    return CreateWindowExA(0, "CPluginWrapperWindowClass2", "x", WS_CHILD, 0, 0, 1, 1, GetDesktopWindow(), nullptr,
                           EditorWindowClassInstance(), nullptr);
}

TEST_F(Loading, TheWindowClassLivesFromTheFirstWrapperToTheLast)
{
    // Holds only if no wrapper from another test is still alive at this point.
    HWND before = ChildOfDesktopWithClass();
    EXPECT_EQ(before, nullptr);

    auto first = std::make_unique<CPluginWrapper>(nullptr);
    auto second = std::make_unique<CPluginWrapper>(nullptr);
    // A second registration would fail: the class exists once.
    WNDCLASSA again{};
    again.lpfnWndProc = EditorWindowProc;
    again.lpszClassName = "CPluginWrapperWindowClass2";
    again.hInstance = EditorWindowClassInstance();
    EXPECT_EQ(RegisterClassA(&again), 0);

    // The count goes from 2 to 1, so the class has to stay.
    first.reset();
    HWND whileSecondLives = ChildOfDesktopWithClass();
    EXPECT_NE(whileSecondLives, nullptr);
    // Each test window is destroyed before the last wrapper goes, because Windows does not
    // unregister a class that still has a window.
    DestroyWindow(whileSecondLives);

    second.reset();
    EXPECT_EQ(ChildOfDesktopWithClass(), nullptr);

    // The count rises from zero once more, so the class must be registered a second time.
    auto later = std::make_unique<CPluginWrapper>(nullptr);
    HWND withLater = ChildOfDesktopWithClass();
    EXPECT_NE(withLater, nullptr);
    DestroyWindow(withLater);
}

TEST(WrapperCreation, CreatesAWrapperForItsOwnerWithTheInitialState)
{
    // A made-up address that is only stored and compared; creating and destroying the wrapper must
    // not read through it.
    auto* owner = reinterpret_cast<CEffectProcess*>(0x1000);
    std::unique_ptr<CPluginWrapperInterface> made(CreatePluginWrapper(owner));
    auto* wrapper = dynamic_cast<CPluginWrapper*>(made.get());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->ownerProcess, owner);
    // ProcessCore swaps the two lists, one being filled while the core reads the other, so they
    // must be separate objects.
    EXPECT_NE(wrapper->coreEvents, wrapper->fillEvents);
    EXPECT_EQ(wrapper->coreEvents->numEvents, 0);
    EXPECT_EQ(wrapper->fillEvents->numEvents, 0);
    const VstTimeInfo& info = wrapper->timeInfo;
    EXPECT_EQ(info.sampleRate, 44100.0);
    EXPECT_EQ(info.tempo, 120.0);
    EXPECT_EQ(info.timeSigNumerator, 4);
    EXPECT_EQ(info.timeSigDenominator, 4);
    EXPECT_EQ(info.flags, 0x600);
    EXPECT_EQ(info.samplePos, 0.0);
    EXPECT_EQ(info.ppqPos, 0.0);
    // The core is given the wrapper's own structure, so later changes to its fields are visible
    // through the same pointer.
    EXPECT_EQ(wrapper->GetTimeInfo(), &wrapper->timeInfo);
}

} // namespace
