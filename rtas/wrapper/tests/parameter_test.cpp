/*
 * Drives the wrapper's parameter, rate, block size and resume calls and checks what reaches a
 * recording probe core. A test describes a core in a probe::Shape, loads it through LoadedWrapper,
 * then compares the calls the probe recorded with those expected. Most tests clear that record
 * just before the step they measure, so that calls made earlier do not count. Parameter writes can
 * be held back by an unchanged value, a lock set by the core or the updatingControlsFromCore flag,
 * and the tests take these one at a time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "wrapper_test_support.h"

namespace {

using Parameters = WrapperTest;

// The values start at 0, 0.25, 0.5 and 0.75. Later tests rely on them: parameter 1 holds exactly
// 0.25, and parameter 3 is the last valid index.
probe::Shape FourParameters()
{
    probe::Shape shape;
    shape.numParams = 4;
    shape.parameters.resize(4);
    for (int i = 0; i < 4; ++i) {
        shape.parameters[i].name = "Gain" + std::to_string(i);
        shape.parameters[i].label = "dB";
        shape.parameters[i].initialValue = 0.25f * static_cast<float>(i);
    }
    shape.parameters[2].canBeAutomated = 0;
    return shape;
}

// Copies the matching calls in the order they were made, so a later clearCalls does not empty the
// result.
std::vector<probe::Call> CallsOfKind(probe::Instance* instance, probe::CallKind kind)
{
    std::vector<probe::Call> found;
    for (const probe::Call& call : probe::callsOf(instance))
        if (call.kind == kind)
            found.push_back(call);
    return found;
}

struct RateCase
{
    float given;
    double timeInfoRate;
    // Cut to a whole number, not rounded: 48000.7 is stored as 48000 while timeInfo keeps the
    // fraction.
    std::int32_t stored;
};

TEST_F(Parameters, SampleRatesOutsideTheRangeBecome44100)
{
    // Both ends of 15000 to 200000 are accepted. NaN must be replaced too, although it is neither
    // below the lower end nor above the upper one. 48000.7f keeps its suffix in the second column
    // because the float widened to double differs from the double 48000.7.
    const RateCase cases[] = {
        {14999.0f, 44100.0, 44100},      {15000.0f, 15000.0, 15000},   {200000.0f, 200000.0, 200000},
        {200000.5f, 44100.0, 44100},     {48000.7f, 48000.7f, 48000},  {-1.0f, 44100.0, 44100},
        {std::nanf(""), 44100.0, 44100}, {96000.0f, 96000.0, 96000},
    };
    auto wrapper = LoadedWrapper(probe::Shape{});
    for (const RateCase& c : cases) {
        probe::clearCalls(Probe());
        wrapper->SetSampleRate(c.given);
        EXPECT_EQ(wrapper->timeInfo.sampleRate, c.timeInfoRate) << c.given;
        EXPECT_EQ(wrapper->coreSampleRate, c.stored) << c.given;
        const auto calls = DispatcherCalls();
        // A refused rate still makes one call, which carries the replacement: 14999 goes in and
        // 44100 is sent.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].opcode, effSetSampleRate);
        EXPECT_EQ(calls[0].opt, static_cast<float>(c.timeInfoRate)) << c.given;
    }
}

TEST_F(Parameters, SampleRateWithoutACoreIsOnlyStored)
{
    CPluginWrapper wrapper(nullptr);
    // The range rule holds without a core as well, so the stored rate is 44100, not 14999.
    wrapper.SetSampleRate(14999.0f);
    EXPECT_EQ(wrapper.coreSampleRate, 44100);
    wrapper.SetBlockSize(512);
    EXPECT_EQ(wrapper.GetBlockSize(), 512);
}

TEST_F(Parameters, BlockSizeIsSentAsIndexAndValue)
{
    auto wrapper = LoadedWrapper(probe::Shape{});
    probe::clearCalls(Probe());
    wrapper->SetBlockSize(384);
    const auto calls = DispatcherCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].opcode, effSetBlockSize);
    EXPECT_EQ(calls[0].index, 384);
    EXPECT_EQ(calls[0].value, 384);
    EXPECT_EQ(wrapper->GetBlockSize(), 384);
}

// One simple operation and the one core call it must make.
struct SimpleCall
{
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*operation)(CPluginWrapper& wrapper, char* buffer);
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    bool bufferAsPtr; // else ptr is null
};

TEST_F(Parameters, SimpleOperationsSendExactlyTheirCall)
{
    // Index 3 is the last one FourParameters defines, so the range check lets these calls through.
    // GetParamDisplay and GetParamDisplayFor send the same opcode, and Resume and Suspend differ
    // just in the 1 or 0 they carry.
    const SimpleCall rows[] = {
        {"SetBlockSize", [](CPluginWrapper& w, char*) { w.SetBlockSize(384); }, effSetBlockSize, 384, 384, false},
        {"Resume", [](CPluginWrapper& w, char*) { w.Resume(); }, effMainsChanged, 1, 1, false},
        {"Suspend", [](CPluginWrapper& w, char*) { w.Suspend(); }, effMainsChanged, 0, 0, false},
        {"CanBeAutomated", [](CPluginWrapper& w, char*) { w.CanBeAutomated(3); }, effCanBeAutomated, 3, 0, false},
        {"GetParamName", [](CPluginWrapper& w, char* b) { w.GetParamName(3, b); }, effGetParamName, 3, 0, true},
        {"GetParamLabel", [](CPluginWrapper& w, char* b) { w.GetParamLabel(3, b); }, effGetParamLabel, 3, 0, true},
        {"GetParamDisplay", [](CPluginWrapper& w, char* b) { w.GetParamDisplay(3, b); }, effGetParamDisplay, 3, 0,
         true},
        {"GetParamDisplayFor", [](CPluginWrapper& w, char* b) { w.GetParamDisplayFor(3, b); }, effGetParamDisplay, 3,
         0, true},
        {"GetParamProperties",
         [](CPluginWrapper& w, char* b) { w.GetParamProperties(3, reinterpret_cast<VstParameterProperties*>(b)); },
         effGetParameterProperties, 3, 0, true},
    };
    auto wrapper = LoadedWrapper(FourParameters());
    // Sized and aligned for VstParameterProperties because the last row casts the buffer to that
    // type; the text rows need far less.
    alignas(VstParameterProperties) char buffer[sizeof(VstParameterProperties)] = {};
    for (const SimpleCall& row : rows) {
        probe::clearCalls(Probe());
        row.operation(*wrapper, buffer);
        const auto calls = DispatcherCalls();
        ASSERT_EQ(calls.size(), 1u) << row.name;
        EXPECT_EQ(calls[0].opcode, row.opcode) << row.name;
        EXPECT_EQ(calls[0].index, row.index) << row.name;
        EXPECT_EQ(calls[0].value, row.value) << row.name;
        // Compares addresses, so the core must get the caller's own buffer and not a temporary
        // copy.
        EXPECT_EQ(calls[0].ptr, row.bufferAsPtr ? static_cast<void*>(buffer) : nullptr) << row.name;
        EXPECT_EQ(calls[0].opt, 0.0f) << row.name;
    }
}

TEST_F(Parameters, InvalidIndicesReachNothing)
{
    auto wrapper = LoadedWrapper(FourParameters());
    probe::clearCalls(Probe());
    // With four parameters, 4 is the first index past the end; -1 and 1000 cover the other side
    // and a distant value.
    for (std::int32_t index : {-1, 4, 1000}) {
        EXPECT_EQ(wrapper->GetParameter(index), 0.0f);
        wrapper->SetParameter(index, 0.5f);
        // The text is filled beforehand so that an empty string afterwards proves the wrapper
        // cleared it, even though no core was asked.
        char text[32] = "untouched";
        wrapper->GetParamName(index, text);
        EXPECT_STREQ(text, "");
        std::strcpy(text, "untouched");
        wrapper->GetParamLabel(index, text);
        EXPECT_STREQ(text, "");
        std::strcpy(text, "untouched");
        wrapper->GetParamDisplay(index, text);
        EXPECT_STREQ(text, "");
        VstParameterProperties properties{};
        // Unlike the text buffers, the properties record must be left exactly as it was, which the
        // marker 77 shows.
        properties.flags = 77;
        wrapper->GetParamProperties(index, &properties);
        EXPECT_EQ(properties.flags, 77);
        EXPECT_FALSE(wrapper->CanBeAutomated(index));
    }
    // Looks at the whole record and not just dispatcher calls, so a direct parameter write would
    // fail here too.
    EXPECT_TRUE(probe::callsOf(Probe()).empty());
}

TEST_F(Parameters, TextsComeFromTheCoreIntoEmptiedBuffers)
{
    auto wrapper = LoadedWrapper(FourParameters());
    char name[32] = "leftover";
    wrapper->GetParamName(1, name);
    EXPECT_STREQ(name, "Gain1");
    char label[32] = "leftover";
    wrapper->GetParamLabel(1, label);
    EXPECT_STREQ(label, "dB");
    // The record was not cleared after loading, so the name and label requests are found by
    // counting back from the end.
    const auto calls = DispatcherCalls();
    ASSERT_GE(calls.size(), 2u);
    // The buffers arrived emptied.
    EXPECT_EQ(calls[calls.size() - 2].bytes[0], 0);
    EXPECT_EQ(calls.back().bytes[0], 0);
    EXPECT_TRUE(wrapper->CanBeAutomated(1));
    EXPECT_FALSE(wrapper->CanBeAutomated(2));
}

TEST_F(Parameters, ValueDisplayRequestIsTerminatedAndPassedThrough)
{
    auto wrapper = LoadedWrapper(FourParameters());
    char request[32];
    // The filler is not zero, so the terminator checked at byte 8 cannot simply be left over from
    // an empty buffer.
    std::memset(request, 'x', sizeof request);
    std::memcpy(request, kValueDisplayTag, kValueDisplayTagSize);
    const float value = 0.5f;
    std::memcpy(request + kValueDisplayValueOffset, &value, sizeof value);
    probe::clearCalls(Probe());

    wrapper->GetParamDisplayFor(3, request);

    const auto calls = DispatcherCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].opcode, effGetParamDisplay);
    EXPECT_EQ(calls[0].index, 3);
    EXPECT_EQ(std::memcmp(calls[0].bytes, kValueDisplayTag, kValueDisplayTagSize), 0);
    EXPECT_EQ(calls[0].bytes[8], 0);
    // Parameter 3 itself holds 0.75, so "0.5000" shows that the displayed value came from the
    // request.
    EXPECT_STREQ(request, "0.5000");

    char withoutCore[16];
    std::memset(withoutCore, 'x', sizeof withoutCore);
    CPluginWrapper empty(nullptr);
    empty.GetParamDisplayFor(0, withoutCore);
    // The terminator is written even when no core is there to read it. Byte 7 keeps its filler, so
    // the write does not spread to the byte before.
    EXPECT_EQ(withoutCore[8], 0);
    EXPECT_EQ(withoutCore[7], 'x');
}

TEST_F(Parameters, SetParameterSendsOnlyChangedValues)
{
    auto wrapper = LoadedWrapper(FourParameters());
    probe::clearCalls(Probe());
    wrapper->SetParameter(1, 0.25f); // what the core holds
    EXPECT_TRUE(CallsOfKind(Probe(), probe::CallKind::SetParameter).empty());

    wrapper->SetParameter(1, 0.75f);
    const auto sets = CallsOfKind(Probe(), probe::CallKind::SetParameter);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].index, 1);
    EXPECT_EQ(sets[0].parameterValue, 0.75f);
    // Reads the value back from the probe, to show that the write took effect and was not merely
    // recorded.
    EXPECT_EQ(probe::parameterValue(Probe(), 1), 0.75f);
}

// The unchanged-value check compares with what the core holds. NaN differs even from itself, so
// setting NaN over NaN counts as a change and goes out.
TEST_F(Parameters, ANaNIsNeverEqualSoItIsSent)
{
    auto wrapper = LoadedWrapper(FourParameters());
    probe::setParameterValue(Probe(), 0, std::nanf(""));
    probe::clearCalls(Probe());
    wrapper->SetParameter(0, std::nanf(""));
    EXPECT_EQ(CallsOfKind(Probe(), probe::CallKind::SetParameter).size(), 1u);
}

TEST_F(Parameters, ALockedParameterIsNeverWrittenWhileOthersAre)
{
    probe::Shape shape = FourParameters();
    // Raises the count to five so that index 4 is valid and can show that the lock covers
    // parameter 3 alone.
    shape.numParams = 5;
    auto wrapper = LoadedWrapper(shape);
    probe::HostRequest outOfRange;
    outOfRange.opcode = audioMasterAutomate;
    outOfRange.index = 3;
    // A value above 1 in the core's automate request locks that parameter. The request is not
    // passed on as a change, which the empty callback list confirms.
    outOfRange.opt = 1.5f;
    probe::callHost(Probe(), outOfRange);
    EXPECT_TRUE(callback.changes.empty());
    probe::clearCalls(Probe());

    // None of these equals the 0.75 that parameter 3 starts with, so the unchanged-value check
    // cannot be what holds them back.
    for (float value : {0.0f, 0.3f, 1.0f})
        wrapper->SetParameter(3, value);
    wrapper->SetParameter(4, 0.9f);

    const auto sets = CallsOfKind(Probe(), probe::CallKind::SetParameter);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].index, 4);
}

TEST_F(Parameters, NothingIsWrittenWhileControlsAreUpdatedFromTheCore)
{
    auto wrapper = LoadedWrapper(FourParameters());
    probe::clearCalls(Probe());
    updatingControlsFromCore.store(1);
    wrapper->SetParameter(1, 0.9f);
    updatingControlsFromCore.store(0);
    EXPECT_TRUE(probe::callsOf(Probe()).empty());
    // Repeating the same value after the flag is lowered sends it, so the earlier attempt was
    // dropped without being remembered as done.
    wrapper->SetParameter(1, 0.9f);
    EXPECT_EQ(CallsOfKind(Probe(), probe::CallKind::SetParameter).size(), 1u);
}

TEST_F(Parameters, ResumeSuspendIdleAndTheRecordFields)
{
    probe::Shape shape = FourParameters();
    shape.initialDelay = 128;
    // Added with |= so that the flags a default Shape carries stay set.
    shape.flags |= effFlagsIsSynth;
    auto wrapper = LoadedWrapper(shape);
    probe::clearCalls(Probe());

    wrapper->Resume();
    EXPECT_TRUE(wrapper->coreResumed);
    wrapper->Suspend();
    EXPECT_FALSE(wrapper->coreResumed);
    wrapper->Idle(); // no editor open: nothing
    wrapper->MouseDown(3, 4);
    wrapper->Redraw();

    const auto calls = DispatcherCalls();
    // Two calls in total: Idle, MouseDown and Redraw add none while no editor is open.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].opcode, effMainsChanged);
    EXPECT_EQ(calls[0].index, 1);
    EXPECT_EQ(calls[0].value, 1);
    EXPECT_EQ(calls[1].opcode, effMainsChanged);
    EXPECT_EQ(calls[1].index, 0);
    EXPECT_EQ(calls[1].value, 0);
    EXPECT_EQ(wrapper->GetLatency(), 128);
    EXPECT_TRUE(wrapper->IsSynth());
    probe::shapeOf(Probe()).initialDelay = 7; // read afresh at each call
    probe::effectOf(Probe())->initialDelay = 7;
    // A latency remembered at load would still read 128 here.
    EXPECT_EQ(wrapper->GetLatency(), 7);
}

} // namespace
