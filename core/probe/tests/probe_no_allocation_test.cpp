// The calls that come on a host's audio thread record without allocating:
// the counter sees the allocations of the calling thread while a call runs,
// in the probe's libraries too.
#include "ArmedAllocations.h"
#include "probe_test_host.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace probe_test;

using tolvartesting::allocationsDuring;

class ProbeNoAllocationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetHost();
        hostGivesTime = true;
        effect = probeLibrary.create();
        ASSERT_NE(effect, nullptr);
    }
    void TearDown() override { probe::reset(); }

    ProbeFixtureLibrary probeLibrary;
    AEffect* effect = nullptr;
};

TEST_F(ProbeNoAllocationTest, TheCounterSeesTheProbesAllocations)
{
    // The instrument itself: a call that allocates in the probe's library
    // (a program name too long for a short string is stored) is counted.
    char name[] = "A program name longer than any short string";
    EXPECT_GT(allocationsDuring([&] { dispatch(effect, effSetProgramName, 0, 0, name); }), 0);
    EXPECT_EQ(probe::programName(probe::instanceFor(effect), 0), name);
}

TEST_F(ProbeNoAllocationTest, RealTimeCallsDoNotAllocate)
{
    float left[128] = {};
    float right[128] = {};
    float* inputs[4] = {left, right, left, left};
    float* outputs[2] = {left, right};
    VstMidiEvent note{};
    note.type = kVstMidiType;
    note.byteSize = sizeof note;
    note.deltaFrames = 17;
    VstEvents list{};
    list.numEvents = 1;
    list.events[0] = reinterpret_cast<VstEvent*>(&note);

    struct Case
    {
        const char* name;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"processReplacing", [&] { effect->processReplacing(effect, inputs, outputs, 128); }},
        {"effProcessEvents", [&] { dispatch(effect, effProcessEvents, 0, 0, &list); }},
        {"getParameter", [&] { effect->getParameter(effect, 1); }},
        {"setParameter", [&] { effect->setParameter(effect, 1, 0.5f); }},
    };
    for (const Case& c : cases)
    {
        // The first and a later call: nothing grows on the way.
        EXPECT_EQ(allocationsDuring(c.call), 0) << c.name;
        EXPECT_EQ(allocationsDuring(c.call), 0) << c.name;
    }
    const std::vector<probe::Call> calls = probe::callsOf(probe::instanceFor(effect));
    ASSERT_EQ(calls.size(), 1u + 2 * std::size(cases)) << "every call was recorded";
    EXPECT_TRUE(calls[1].hadTimeInfo);
    EXPECT_EQ(calls[3].numEvents, 1);
}

} // namespace
