/*
 * Exercises HostCallback, the function through which a core asks its host for things, by calling
 * it directly and by letting the probe core call it during its entry and its open. The answer
 * depends on whether a wrapper can be found for the given AEffect: without one, fixed defaults are
 * returned, and with one, its state is used. Requests that reach the process are observed through
 * the fixture's recording callback, and calls back into the core through the probe's list. Both
 * are checked, since some requests must cause no call in the other direction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "HostCallback.h"
#include "wrapper_test_support.h"

namespace {

using Callback = WrapperTest;

// Calls the host callback as a core would, with the value argument fixed at 0 because no test here
// depends on it.
VstIntPtr Ask(AEffect* effect, VstInt32 opcode, VstInt32 index = 0, void* ptr = nullptr, float opt = 0.0f)
{
    return HostCallback(effect, opcode, index, 0, ptr, opt);
}

struct ConstantRow
{
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr answer;
};

TEST_F(Callback, ConstantAnswersWithAndWithoutAWrapper)
{
    // These answers must be the same for a null effect and for a loaded core. Pins 0 and 1 answer
    // 0, which in VST 2 means connected, and higher pins answer 1. The bare numbers -1, 43 and 5
    // show that opcodes without an answer of their own give 0.
    const ConstantRow rows[] = {
        {audioMasterVersion, 0, 2},
        {audioMasterCurrentId, 0, vstFourCC('Z', 'z', 'T', 'V')},
        {audioMasterIdle, 0, 0},
        {audioMasterPinConnected, 0, 0},
        {audioMasterPinConnected, 1, 0},
        {audioMasterPinConnected, 2, 1},
        {audioMasterPinConnected, 7, 1},
        {audioMasterSizeWindow, 640, 0},
        {audioMasterVendorSpecific, 0, 1},
        {audioMasterGetDirectory, 0, 0},
        {audioMasterUpdateDisplay, 0, 0},
        {audioMasterAutomate, 0, 0},
        {-1, 0, 0},
        {43, 0, 0},
        {5, 0, 0},
    };
    auto wrapper = LoadedWrapper(probe::Shape{});
    AEffect* effects[] = {nullptr, probe::effectOf(Probe())};
    for (AEffect* effect : effects)
        for (const ConstantRow& row : rows)
            EXPECT_EQ(Ask(effect, row.opcode, row.index), row.answer)
                << "opcode " << row.opcode << " index " << row.index << (effect ? " with" : " without");
}

TEST_F(Callback, RateBlockAndTimeComeFromTheWrapper)
{
    auto wrapper = LoadedWrapper(probe::Shape{});
    AEffect* effect = probe::effectOf(Probe());
    // A wrapper whose rate and block size have not been set answers 0, not the defaults used when
    // there is no wrapper.
    EXPECT_EQ(Ask(effect, audioMasterGetSampleRate), 0);
    EXPECT_EQ(Ask(effect, audioMasterGetBlockSize), 0);
    wrapper->SetSampleRate(48000.7f);
    wrapper->SetBlockSize(512);
    // The rate is cut to a whole number, not rounded: 48000.7 gives 48000.
    EXPECT_EQ(Ask(effect, audioMasterGetSampleRate), 48000);
    EXPECT_EQ(Ask(effect, audioMasterGetBlockSize), 512);
    // The time request answers with the address of the wrapper's own timeInfo, passed as an
    // integer.
    EXPECT_EQ(Ask(effect, audioMasterGetTime), reinterpret_cast<VstIntPtr>(&wrapper->timeInfo));

    EXPECT_EQ(Ask(nullptr, audioMasterGetSampleRate), 44100);
    EXPECT_EQ(Ask(nullptr, audioMasterGetBlockSize), 1024);
    EXPECT_EQ(Ask(nullptr, audioMasterGetTime), 0);
}

TEST_F(Callback, DuringTheEntryThereIsNoWrapperYet)
{
    probe::Shape shape;
    probe::HostRequest request;
    // Requests made inside the entry function come before the AEffect can be linked to a wrapper,
    // so they get the defaults 44100, 1024 and 0, and version 2. The two made during effOpen
    // already find the wrapper. The answers are recorded in order, four and then two.
    for (VstInt32 opcode : {audioMasterGetSampleRate, audioMasterGetBlockSize, audioMasterGetTime, audioMasterVersion}) {
        request.opcode = opcode;
        shape.requestsInEntry.push_back(request);
    }
    for (VstInt32 opcode : {audioMasterGetSampleRate, audioMasterGetBlockSize}) {
        request.opcode = opcode;
        shape.requestsInOpen.push_back(request);
    }
    auto wrapper = LoadedWrapper(shape);
    const auto answers = probe::hostAnswersOf(Probe());
    ASSERT_EQ(answers.size(), 6u);
    EXPECT_EQ(answers[0].answer, 44100);
    EXPECT_EQ(answers[1].answer, 1024);
    EXPECT_EQ(answers[2].answer, 0);
    EXPECT_EQ(answers[3].answer, 2);
    EXPECT_EQ(answers[4].answer, 0); // during effOpen: nothing set yet
    EXPECT_EQ(answers[5].answer, 0);
}

TEST_F(Callback, VendorAndProductTextsAreCopiedWithTheirZero)
{
    char buffer[32];
    // The filler shows where writing stops. The vendor text has 12 characters, so its zero is at
    // index 12 and index 13 must be untouched; the product text has 8, which leaves index 9
    // untouched.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(Ask(nullptr, audioMasterGetVendorString, 0, buffer), 0);
    EXPECT_STREQ(buffer, "ZRVtonecraft");
    EXPECT_EQ(buffer[13], 'x');
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(Ask(nullptr, audioMasterGetProductString, 0, buffer), 0);
    EXPECT_STREQ(buffer, "Korvanta");
    EXPECT_EQ(buffer[9], 'x');
    // A null buffer is accepted and answered with 0.
    EXPECT_EQ(Ask(nullptr, audioMasterGetVendorString, 0, nullptr), 0);
    EXPECT_EQ(Ask(nullptr, audioMasterGetProductString, 0, nullptr), 0);
}

struct CanDoRow
{
    const char* text;
    VstIntPtr answer;
};

TEST_F(Callback, CapabilitiesAnswerFromTheTable)
{
    // Names must match completely and in case: a capital S, an added X or a missing last letter
    // answers 0. The name "end" is asked for too, since the table's closing row bears it and its
    // -1 must not come out as an answer.
    const CanDoRow rows[] = {
        {"sendVstEvents", 1},       {"sendVstMidiEvent", 1},    {"sendVstTimeInfo", 1},
        {"receiveVstEvents", 0},    {"receiveVstMidiEvent", 0}, {"receiveVstTimeInfo", 0},
        {"reportConnectionChanges", 0}, {"acceptIOChanges", 0}, {"sizeWindow", 1},
        {"asyncProcessing", 0},     {"offline", 0},             {"supplyIdle", 1},
        {"supportShell", 0},        {"SendVstEvents", 0},       {"end", 0},
        {"sizeWindowX", 0},         {"", 0},                    {"supplyIdl", 0},
    };
    // The callback takes a plain void pointer, so the constness of the literal has to be cast
    // away.
    for (const CanDoRow& row : rows)
        EXPECT_EQ(Ask(nullptr, audioMasterCanDo, 0, const_cast<char*>(row.text)), row.answer) << row.text;
    EXPECT_EQ(Ask(nullptr, audioMasterCanDo, 0, nullptr), 0);
    // The table ends with its "end" row, recognised by the negative answer.
    int rows13 = 0;
    while (kHostCapabilities[rows13].answer >= 0)
        ++rows13;
    EXPECT_EQ(rows13, 13);
    EXPECT_STREQ(kHostCapabilities[rows13].text, "end");
    EXPECT_EQ(kHostCapabilities[rows13].answer, -1);
}

struct AutomateRow
{
    VstInt32 index;
    float opt;
    bool reported;
    bool locked;
};

TEST_F(Callback, AutomateReportsInRangeValuesAndLocksOthers)
{
    // Values from 0 to 1 inclusive are reported and do not lock. Values outside that range, and
    // NaN, are not reported and lock the parameter instead. An index below 0 or at the count of 6
    // does neither, even with a valid value.
    const AutomateRow rows[] = {
        {0, 0.0f, true, false},  {1, 1.0f, true, false},          {2, 0.5f, true, false},
        {3, 1.5f, false, true},  {4, -0.01f, false, true},        {5, std::nanf(""), false, true},
        {-1, 2.0f, false, false}, {6, 2.0f, false, false},        {6, 0.5f, false, false},
    };
    probe::Shape shape;
    shape.numParams = 6;
    for (const AutomateRow& row : rows) {
        // A new wrapper for each row keeps one row's lock from showing up in the next. The
        // fixture's callback is shared between rows, so its list is cleared by hand.
        auto wrapper = LoadedWrapper(shape);
        callback.changes.clear();
        probe::clearCalls(Probe());
        Ask(probe::effectOf(Probe()), audioMasterAutomate, row.index, nullptr, row.opt);
        ASSERT_EQ(callback.changes.size(), row.reported ? 1u : 0u) << row.index << " " << row.opt;
        if (row.reported) {
            EXPECT_EQ(callback.changes[0].index, row.index);
            EXPECT_EQ(callback.changes[0].value, row.opt);
        }
        for (VstInt32 i = 0; i < 6; ++i)
            EXPECT_EQ(wrapper->IsParameterLocked(i), row.locked && i == row.index) << row.index << " " << i;
        // Automation reports travel from the core to the process and are not sent back to the
        // core.
        EXPECT_TRUE(probe::callsOf(Probe()).empty());
    }
}

TEST_F(Callback, AutomateBeyondTheLockArrayOfAGrownCoreIsIgnored)
{
    probe::Shape shape;
    shape.numParams = 2;
    auto wrapper = LoadedWrapper(shape);
    // Index 40 is within the new count of 50 but beyond the two parameters known at opening, so a
    // check against numParams alone would let it past the end of the lock array.
    probe::effectOf(Probe())->numParams = 50; // the core grew after opening
    Ask(probe::effectOf(Probe()), audioMasterAutomate, 40, nullptr, 3.0f);
    EXPECT_FALSE(wrapper->IsParameterLocked(40));
    probe::clearCalls(Probe());
    wrapper->SetParameter(40, 0.5f);
    EXPECT_EQ(probe::callsOf(Probe()).size(), 2u); // getParameter, setParameter
}

TEST_F(Callback, IdleAndUpdateDisplayReachTheProcess)
{
    probe::Shape shape;
    shape.numPrograms = 4;
    auto wrapper = LoadedWrapper(shape);
    AEffect* effect = probe::effectOf(Probe());
    Ask(effect, audioMasterIdle);
    EXPECT_EQ(callback.idles, 1);

    // Program 2 is selected in the core first, so that the later effGetProgram has a nonzero
    // answer to copy into currentProgram.
    wrapper->Dispatch(effSetProgram, 0, 2, nullptr, 0.0f);
    probe::clearCalls(Probe());
    Ask(effect, audioMasterUpdateDisplay);
    EXPECT_EQ(callback.refreshes, 1);
    EXPECT_EQ(wrapper->currentProgram.load(), 2);
    EXPECT_EQ(Opcodes(), std::vector<VstInt32>{effGetProgram});
}

// Notes how many core calls the probe had seen when the refresh arrived.
class RefreshOrderCallback : public RecordingCallback
{
public:
    void RefreshAllControls() override
    {
        RecordingCallback::RefreshAllControls();
        coreCallsAtRefresh.push_back(probe::dispatcherOpcodes(probe::lastInstance()).size());
    }
    std::vector<std::size_t> coreCallsAtRefresh;
};

TEST_F(Callback, UpdateDisplayRefreshesBeforeItAsksForTheProgram)
{
    probe::Shape shape;
    shape.numPrograms = 3;
    auto wrapper = LoadedWrapper(shape);
    RefreshOrderCallback ordered;
    wrapper->SetCallback(&ordered);
    wrapper->Dispatch(effSetProgram, 0, 2, nullptr, 0.0f);
    probe::clearCalls(Probe());

    Ask(probe::effectOf(Probe()), audioMasterUpdateDisplay);

    // One refresh with 0 core calls before it; asking for the program first would have given 1.
    ASSERT_EQ(ordered.coreCallsAtRefresh, std::vector<std::size_t>{0});
    EXPECT_EQ(Opcodes(), std::vector<VstInt32>{effGetProgram});
    EXPECT_EQ(wrapper->currentProgram.load(), 2);
}

TEST_F(Callback, UpdateDisplayDuringTheFirstOpenRefreshesNothing)
{
    probe::Shape shape;
    probe::HostRequest request;
    request.opcode = audioMasterUpdateDisplay;
    shape.requestsInOpen.push_back(request);
    auto wrapper = LoadedWrapper(shape);

    ASSERT_EQ(probe::hostAnswersOf(Probe()).size(), 1u);
    EXPECT_EQ(probe::hostAnswersOf(Probe())[0].answer, 0);
    EXPECT_EQ(callback.refreshes, 0);
    // A display update arriving while the core is still opening is answered with 0 but has no
    // effect: no refresh, and no effGetProgram among the opening calls.
    EXPECT_EQ(Opcodes(), (std::vector<VstInt32>{effOpen, effSetSampleRate}));
    EXPECT_TRUE(wrapper->coreLoaded);
}

TEST_F(Callback, AWrapperWithoutACallbackStillAnswers)
{
    probe::Shape shape;
    shape.numParams = 3;
    auto wrapper = LoadedWrapper(shape);
    // Replaces the fixture's callback, so its counters must stay at zero while the three requests
    // are still answered.
    wrapper->SetCallback(nullptr);
    AEffect* effect = probe::effectOf(Probe());
    EXPECT_EQ(Ask(effect, audioMasterIdle), 0);
    EXPECT_EQ(Ask(effect, audioMasterAutomate, 1, nullptr, 0.5f), 0);
    EXPECT_EQ(Ask(effect, audioMasterUpdateDisplay), 0);
    EXPECT_EQ(callback.idles + callback.refreshes, 0);
    EXPECT_TRUE(callback.changes.empty());
}

TEST_F(Callback, ARejectedRecordIsStillAnsweredForItsWrapper)
{
    // The core returns a record that the wrapper rejects, yet the record still leads back to this
    // wrapper, so the refresh arrives.
    probe::nextShape().entry = probe::EntryResult::WrongMagic;
    CPluginWrapper wrapper(nullptr);
    wrapper.SetCallback(&callback);
    wrapper.LoadCore(kCoreFileName);
    // A nonzero start makes the change to 0 visible.
    wrapper.currentProgram.store(3);
    AEffect* effect = probe::effectOf(Probe());

    Ask(effect, audioMasterUpdateDisplay);

    EXPECT_EQ(callback.refreshes, 1);
    EXPECT_EQ(wrapper.currentProgram.load(), 0); // no dispatcher copy: answered 0
    EXPECT_TRUE(probe::dispatcherOpcodes(Probe()).empty());
}

} // namespace
