// The host callback's answers and effects, with and without a processor
// behind the calling core, and during the core's entry call.
#include "TestSupport.h"

#include "processor/CoreHostCallback.h"

#include <cmath>
#include <limits>

namespace aaxtest {
namespace {

// One request from the core, the value the callback must return and the text it must leave in the
// buffer. The two are separate: the vendor request returns 0 and still writes its text.
struct AnswerCase
{
    const char* label;
    probe::HostRequest request;
    VstIntPtr answer;
    std::string text; // what the host writes into a buffer request
};

void PrintTo (const AnswerCase& c, std::ostream* os) { *os << c.label; }

// Builds a request from the fields these tests vary. With buffer set, the probe offers the host a
// buffer to write into; otherwise text is what the core sends, such as the name in a can-do
// question.
probe::HostRequest request (VstInt32 opcode, VstInt32 index = 0, std::string text = {}, bool buffer = false)
{
    probe::HostRequest r;
    r.opcode = opcode;
    r.index = index;
    r.text = std::move (text);
    r.bufferPtr = buffer;
    return r;
}

class HostAnswerTest : public ProbeTest, public ::testing::WithParamInterface<AnswerCase>
{
};

TEST_P (HostAnswerTest, AnswersTheCore)
{
    const auto& c = GetParam();
    auto processor = makeProcessor();
    auto* instance = probeOf (*processor);

    EXPECT_EQ (probe::callHost (instance, c.request), c.answer);

    // The probe keeps a list of the answers it got, and the request just made is the last of them.
    // The list is therefore read only after callHost.
    const auto answers = probe::hostAnswersOf (instance);
    ASSERT_FALSE (answers.empty());
    EXPECT_EQ (answers.back().text, c.text);
}

// In VST 2 a pin answer of 0 means connected, so only the first two pins count as connected. Rate
// and block size are 0 here because a processor exists but has not been prepared; without a
// processor the answers are 44100 and 1024. Can-do names are matched with their case.
INSTANTIATE_TEST_SUITE_P (
    Opcodes, HostAnswerTest,
    ::testing::Values (
        AnswerCase { "version", request (audioMasterVersion), 2, "" },
        AnswerCase { "current id", request (audioMasterCurrentId), vstFourCC ('Z', 'z', 'T', 'V'), "" },
        AnswerCase { "idle", request (audioMasterIdle), 0, "" },
        AnswerCase { "pin 0", request (audioMasterPinConnected, 0), 0, "" },
        AnswerCase { "pin 1", request (audioMasterPinConnected, 1), 0, "" },
        AnswerCase { "pin 2", request (audioMasterPinConnected, 2), 1, "" },
        AnswerCase { "pin 7", request (audioMasterPinConnected, 7), 1, "" },
        AnswerCase { "sample rate before preparation", request (audioMasterGetSampleRate), 0, "" },
        AnswerCase { "block size before preparation", request (audioMasterGetBlockSize), 0, "" },
        AnswerCase { "vendor", request (audioMasterGetVendorString, 0, {}, true), 0, "ZRVtonecraft" },
        AnswerCase { "product", request (audioMasterGetProductString, 0, {}, true), 0, "ZRV_AAX" },
        AnswerCase { "vendor specific", request (audioMasterVendorSpecific, 17), 1, "" },
        AnswerCase { "can do supplyIdle", request (audioMasterCanDo, 0, "supplyIdle"), 1, "" },
        AnswerCase { "can do sendVstEvents", request (audioMasterCanDo, 0, "sendVstEvents"), 1, "" },
        AnswerCase { "can do sizeWindow", request (audioMasterCanDo, 0, "sizeWindow"), 0, "" },
        AnswerCase { "can do SendVstEvents", request (audioMasterCanDo, 0, "SendVstEvents"), 0, "" },
        AnswerCase { "can do <end>", request (audioMasterCanDo, 0, "<end>"), 0, "" },
        AnswerCase { "directory", request (audioMasterGetDirectory), 0, "" },
        AnswerCase { "begin edit", request (audioMasterBeginEdit, 1), 0, "" },
        AnswerCase { "end edit", request (audioMasterEndEdit, 1), 0, "" },
        AnswerCase { "unknown opcode", request (99), 0, "" }));

TEST (CapabilityLookUp, WalksTheTableUpToTheEndRow)
{
    struct Case
    {
        const char* text;
        VstIntPtr answer;
    };
    // Names must match in full: a missing last letter or a trailing blank gives 0. Asking for
    // "<end>" by name must give 0 too, and not the negative answer that marks the table's last
    // row.
    const Case cases[] = {
        { "sendVstEvents", 1 },     { "sendVstMidiEvent", 1 },    { "sendVstTimeInfo", 1 },
        { "receiveVstEvents", 0 },  { "receiveVstMidiEvent", 0 }, { "receiveVstTimeInfo", 0 },
        { "reportConnectionChanges", 0 }, { "acceptIOChanges", 0 }, { "sizeWindow", 0 },
        { "asyncProcessing", 0 },   { "offline", 0 },             { "supplyIdle", 1 },
        { "supportShell", 0 },      { "<end>", 0 },               { "supplyIdl", 0 },
        { "supplyIdle ", 0 },       { "", 0 },                    { nullptr, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (lookUpCoreCapability (c.text), c.answer) << (c.text != nullptr ? c.text : "null");

    // A can-do question without a text must get through the callback itself, here even without a
    // core, and not just through the look-up.
    EXPECT_EQ (coreHostCallback (nullptr, audioMasterCanDo, 0, 0, nullptr, 0.0f), 0);
    EXPECT_LT (coreCapabilities[coreCapabilityRows - 1].answer, 0);
}

TEST_F (ProbeTest, SampleRateAndBlockSizeFollowThePreparedProcessor)
{
    auto processor = makeProcessor();
    auto* instance = probeOf (*processor);
    // The fraction shows that the rate is cut to an integer: rounding would give 48001.
    processor->setRateAndBufferSizeDetails (48000.9, 256);

    EXPECT_EQ (probe::callHost (instance, request (audioMasterGetSampleRate)), 48000);
    EXPECT_EQ (probe::callHost (instance, request (audioMasterGetBlockSize)), 256);
}

TEST_F (ProbeTest, TimeRequestGivesTheProcessorsRecord)
{
    auto processor = makeProcessor();

    // The address of the processor's own timeInfo comes back as an integer, so the core reads that
    // member directly. The record must stay in place as long as the core may use it.
    EXPECT_EQ (probe::callHost (probeOf (*processor), request (audioMasterGetTime, 0)),
               reinterpret_cast<VstIntPtr> (&processor->timeInfo));
}

TEST_F (ProbeTest, SizeWindowAndUpdateDisplayMarkTheReadyProcessor)
{
    auto processor = makeProcessor();
    auto* instance = probeOf (*processor);
    // Starts from a value other than 3, so the check below proves that the display request sets
    // the countdown again.
    processor->refreshCountdown = 1;

    EXPECT_EQ (probe::callHost (instance, request (audioMasterSizeWindow, 640)), 1);
    EXPECT_TRUE (processor->editorResizePending);
    EXPECT_EQ (probe::callHost (instance, request (audioMasterUpdateDisplay)), 0);
    EXPECT_EQ (processor->refreshCountdown, 3);
}

// Until the constructor has finished, the core's record already leads to
// its processor, but resize and display requests must change nothing.
TEST_F (ProbeTest, SizeWindowAndUpdateDisplayWaitForTheReadyProcessor)
{
    auto processor = makeProcessor();
    auto* instance = probeOf (*processor);
    // makeProcessor returns a finished processor, so the state during construction is put back by
    // hand. The countdown of -1 is a value that an accepted display request would replace.
    processor->coreReady = false;
    processor->refreshCountdown = -1;

    // The answer is the same 1 that a ready processor gives. The core cannot tell from it that the
    // request had no effect.
    EXPECT_EQ (probe::callHost (instance, request (audioMasterSizeWindow, 640)), 1);
    EXPECT_EQ (probe::callHost (instance, request (audioMasterUpdateDisplay)), 0);
    EXPECT_FALSE (processor->editorResizePending);
    EXPECT_EQ (processor->refreshCountdown, -1);

    // The processor is found all the same.
    EXPECT_EQ (probe::callHost (instance, request (audioMasterGetTime)), reinterpret_cast<VstIntPtr> (&processor->timeInfo));
    // Set back before the processor is destroyed, so its destructor meets the state that
    // construction left.
    processor->coreReady = true;
}

TEST_F (ProbeTest, RequestsDuringTheEntryCallFindNoProcessor)
{
    auto& shape = probe::nextShape();
    // Set before makeProcessor, since the probe sends these requests from within its entry call.
    // At that time the entry has not yet returned its record, so nothing can lead from the core to
    // the processor.
    shape.requestsInEntry = { request (audioMasterGetSampleRate), request (audioMasterGetBlockSize),
                              request (audioMasterGetTime),       request (audioMasterSizeWindow),
                              request (audioMasterUpdateDisplay), request (audioMasterVersion) };
    auto processor = makeProcessor();

    const auto answers = probe::hostAnswersOf (probeOf (*processor));
    // The answers are read by index below, so a wrong count ends the test here. Exactly six also
    // means that construction made no further request to the host.
    ASSERT_EQ (answers.size(), 6u);
    // The fallback values for a core without a processor, not the 0 that a processor still waiting
    // for its preparation gives.
    EXPECT_EQ (answers[0].answer, 44100);
    EXPECT_EQ (answers[1].answer, 1024);
    EXPECT_EQ (answers[2].answer, 0);
    EXPECT_EQ (answers[3].answer, 1);
    EXPECT_EQ (answers[4].answer, 0);
    EXPECT_EQ (answers[5].answer, 2);
    // The size request was answered with 1 but must not have left a mark on the processor that was
    // being built.
    EXPECT_FALSE (processor->editorResizePending);
    // Only the count of the constructor's own first refresh runs.
    EXPECT_EQ (processor->refreshCountdown, TolvarAudioProcessor::refreshTicks);
}

TEST (HostCallbackWithoutProcessor, AnswersForAnyCore)
{
    AEffect unowned {};
    char vendor[64] = {};

    // Both ways of having no processor: no record at all, and a zeroed record that leads nowhere.
    // The callback must test the pointer before it looks inside the record.
    for (AEffect* effect : { static_cast<AEffect*> (nullptr), &unowned })
    {
        EXPECT_EQ (coreHostCallback (effect, audioMasterGetSampleRate, 0, 0, nullptr, 0.0f), 44100);
        EXPECT_EQ (coreHostCallback (effect, audioMasterGetBlockSize, 0, 0, nullptr, 0.0f), 1024);
        EXPECT_EQ (coreHostCallback (effect, audioMasterGetTime, 0, 0, nullptr, 0.0f), 0);
        EXPECT_EQ (coreHostCallback (effect, audioMasterSizeWindow, 100, 100, nullptr, 0.0f), 1);
        EXPECT_EQ (coreHostCallback (effect, audioMasterUpdateDisplay, 0, 0, nullptr, 0.0f), 0);
        EXPECT_EQ (coreHostCallback (effect, audioMasterAutomate, 0, 0, nullptr, 0.5f), 0);
        // Without a buffer the text request must write nothing and still answer 0.
        EXPECT_EQ (coreHostCallback (effect, audioMasterGetVendorString, 0, 0, nullptr, 0.0f), 0);
        EXPECT_EQ (coreHostCallback (effect, audioMasterGetProductString, 0, 0, vendor, 0.0f), 0);
        EXPECT_STREQ (vendor, "ZRV_AAX");
    }
}

// One value sent by the core and whether it must arrive at the host's listener. The callback
// answers 0 either way, so the listener alone shows the difference.
struct AutomationCase
{
    const char* label;
    VstInt32 index;
    float value;
    bool reachesHost;
};

void PrintTo (const AutomationCase& c, std::ostream* os) { *os << c.label; }

class AutomationTest : public ProbeTest, public ::testing::WithParamInterface<AutomationCase>
{
};

TEST_P (AutomationTest, PassesOnlyValuesInRange)
{
    const auto& c = GetParam();
    auto processor = makeProcessor();
    ParameterChangeRecorder host;
    // The recorder is attached after construction, so parameter changes made while the processor
    // was being built are not counted.
    processor->addListener (&host);

    probe::HostRequest automate = request (audioMasterAutomate, c.index);
    automate.opt = c.value;
    EXPECT_EQ (probe::callHost (probeOf (*processor), automate), 0);

    if (c.reachesHost)
    {
        ASSERT_EQ (host.changes.size(), 1u);
        EXPECT_EQ (host.changes[0].index, c.index);
        // An exact comparison, since an accepted value must be passed on without any scaling or
        // clamping.
        EXPECT_EQ (host.changes[0].value, c.value);
    }
    else
    {
        EXPECT_TRUE (host.changes.empty());
    }

    // The recorder is declared after the processor and so is destroyed first. It has to be taken
    // off the list before that, or the processor would be left with a dangling listener.
    processor->removeListener (&host);
}

// Both ends of the range from 0 to 1 are accepted, and values outside are dropped, not clamped.
// NaN compares false with everything, so a check that only rejects values below 0 or above 1 would
// let it through. The probe has two parameters, which makes 2 the first index beyond them.
INSTANTIATE_TEST_SUITE_P (
    Values, AutomationTest,
    ::testing::Values (AutomationCase { "one", 1, 1.0f, true }, AutomationCase { "zero", 0, 0.0f, true },
                       AutomationCase { "half", 1, 0.5f, true }, AutomationCase { "above one", 1, 1.5f, false },
                       AutomationCase { "below zero", 0, -0.5f, false },
                       AutomationCase { "NaN", 0, std::numeric_limits<float>::quiet_NaN(), false },
                       AutomationCase { "index beyond the parameters", 2, 0.5f, false },
                       AutomationCase { "negative index", -1, 0.5f, false }));

} // namespace
} // namespace aaxtest
