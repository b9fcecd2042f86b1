/*
 * Checks the processing path: queued MIDI events go to the core first, then the audio is rendered.
 * Events collect in fillEvents and ProcessCore hands them over as one effProcessEvents call before
 * it calls processReplacing. The tests also cover what stops a render, namely raised chunkWork, a
 * missing processReplacing entry or no core, and what then happens to events and buffers. The last
 * test uses two threads to show that unloading waits until a running render is done.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "wrapper_test_support.h"

namespace {

using Processing = WrapperTest;

constexpr std::int32_t kFrames = 4;

// Holds its own samples, and channels points into the same object, so a copy would still point at
// the original's arrays. The tests pass channels as both input and output; untouched samples
// therefore keep their starting values.
struct Buffers
{
    float left[kFrames] = {1, 2, 3, 4};
    float right[kFrames] = {5, 6, 7, 8};
    float* channels[2] = {left, right};
};

// Leaves out other dispatcher calls but keeps the order, so a test can see that events come before
// audio.
std::vector<probe::Call> AudioSideCalls(probe::Instance* instance)
{
    std::vector<probe::Call> found;
    for (const probe::Call& call : probe::callsOf(instance))
        if (call.kind == probe::CallKind::ProcessReplacing
            || (call.kind == probe::CallKind::Dispatcher && call.opcode == effProcessEvents))
            found.push_back(call);
    return found;
}

TEST_F(Processing, QueuedEventsReachTheCoreBeforeItsAudio)
{
    auto wrapper = LoadedWrapper(probe::Shape{});
    probe::shapeOf(Probe()).processGain = 2.0f;
    // Wider numbers are cut to their low byte: 0x190 arrives as 0x90 and 0x13C as 0x3C.
    wrapper->QueueMidiEvent(0x190, 0x13C, 0x64, 0x7, 12);
    // Offset 3 is queued after offset 12 and must stay second, so the list keeps queueing order
    // and is not sorted by time.
    wrapper->QueueMidiEvent(0x80, 60, 0, 0, 3);
    probe::clearCalls(Probe());
    Buffers io;

    wrapper->ProcessCore(io.channels, io.channels, kFrames);

    const auto calls = AudioSideCalls(Probe());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].opcode, effProcessEvents);
    EXPECT_EQ(calls[0].numEvents, 2);
    VstMidiEvent first{};
    std::memcpy(&first, calls[0].bytes, sizeof first);
    EXPECT_EQ(first.type, kVstMidiType);
    EXPECT_EQ(first.byteSize, 32);
    EXPECT_EQ(first.deltaFrames, 12);
    EXPECT_EQ(first.flags, 0);
    EXPECT_EQ(static_cast<unsigned char>(first.midiData[0]), 0x90);
    EXPECT_EQ(static_cast<unsigned char>(first.midiData[1]), 0x3C);
    EXPECT_EQ(static_cast<unsigned char>(first.midiData[2]), 0x64);
    EXPECT_EQ(static_cast<unsigned char>(first.midiData[3]), 0x07);
    VstMidiEvent second{};
    // The recorded events lie one after another at 32 bytes each, so the second starts at byte 32.
    std::memcpy(&second, calls[0].bytes + 32, sizeof second);
    EXPECT_EQ(second.deltaFrames, 3);
    EXPECT_EQ(calls[1].kind, probe::CallKind::ProcessReplacing);
    EXPECT_EQ(calls[1].frames, kFrames);
    // The last left sample, 4, times the gain of 2.
    EXPECT_EQ(io.left[3], 8.0f);
    EXPECT_FALSE(wrapper->inProcess.load());
}

TEST_F(Processing, AFullListDropsTheEventsBeyond1024)
{
    auto wrapper = LoadedWrapper(probe::Shape{});
    // Queues 1025 events and uses the position as the offset, so an event can be recognised later.
    // The mask keeps the note within 0 to 127.
    for (int i = 0; i < kEventsPerList + 1; ++i)
        wrapper->QueueMidiEvent(0x90, i & 0x7F, 100, 0, i);
    probe::clearCalls(Probe());
    Buffers io;

    wrapper->ProcessCore(io.channels, io.channels, kFrames);
    // The second render shows that the dropped event is not held over: it adds an audio call but
    // no event call.
    wrapper->ProcessCore(io.channels, io.channels, kFrames);

    const auto calls = AudioSideCalls(Probe());
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].opcode, effProcessEvents);
    EXPECT_EQ(calls[0].numEvents, kEventsPerList);
    EXPECT_EQ(calls[1].kind, probe::CallKind::ProcessReplacing);
    EXPECT_EQ(calls[2].kind, probe::CallKind::ProcessReplacing);
    // The last event that went through is the 1024th; the 1025th is lost.
    VstMidiEvent last{};
    std::memcpy(&last, calls[0].bytes + 31 * sizeof last, sizeof last);
    EXPECT_EQ(last.deltaFrames, 31); // the probe keeps the first 32 records
    EXPECT_EQ(wrapper->coreEvents->numEvents, 0);
    EXPECT_EQ(wrapper->fillEvents->numEvents, 0);
}

TEST_F(Processing, ChunkWorkLeavesTheCoreAndTheOutputsAlone)
{
    auto wrapper = LoadedWrapper(probe::Shape{});
    // With a gain of 0 a render would clear the buffers, so samples that keep their values prove
    // that none took place.
    probe::shapeOf(Probe()).processGain = 0.0f;
    wrapper->QueueMidiEvent(0x90, 1, 2, 3, 0);
    probe::clearCalls(Probe());
    Buffers io;

    wrapper->chunkWork.store(1);
    EXPECT_FALSE(wrapper->ProcessCore(io.channels, io.channels, kFrames));
    EXPECT_TRUE(probe::callsOf(Probe()).empty());
    EXPECT_EQ(io.left[0], 1.0f);
    EXPECT_EQ(io.right[3], 8.0f);
    // The early return must lower inProcess too, as a finished render does.
    EXPECT_FALSE(wrapper->inProcess.load());

    wrapper->QueueMidiEvent(0x80, 1, 0, 0, 1);
    wrapper->chunkWork.store(0);
    EXPECT_TRUE(wrapper->ProcessCore(io.channels, io.channels, kFrames));
    const auto calls = AudioSideCalls(Probe());
    ASSERT_EQ(calls.size(), 2u);
    // One event was queued before the chunk work and one during it; both wait and arrive together
    // in the next render.
    EXPECT_EQ(calls[0].numEvents, 2);
    EXPECT_EQ(io.left[0], 0.0f);
}

TEST_F(Processing, ACoreWithoutProcessReplacingMakesNoOutputs)
{
    auto wrapper = LoadedWrapper(probe::Shape{});
    wrapper->coreProcessReplacing = nullptr;
    wrapper->QueueMidiEvent(0x90, 1, 2, 3, 0);
    probe::clearCalls(Probe());
    Buffers io;
    // False means that no output was made, yet the waiting events are still delivered.
    EXPECT_FALSE(wrapper->ProcessCore(io.channels, io.channels, kFrames));
    const auto calls = AudioSideCalls(Probe());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].opcode, effProcessEvents);
    EXPECT_EQ(io.left[1], 2.0f);
}

TEST_F(Processing, WithoutACoreNothingIsCalledAndEventsWait)
{
    CPluginWrapper wrapper(nullptr);
    wrapper.QueueMidiEvent(0x90, 1, 2, 3, 0);
    Buffers io;
    EXPECT_FALSE(wrapper.ProcessCore(io.channels, io.channels, kFrames));
    EXPECT_EQ(io.left[1], 2.0f);
    EXPECT_EQ(wrapper.fillEvents->numEvents, 1);
}

TEST_F(Processing, UnloadingWaitsForARunningCallBeforeClosingTheCore)
{
    // LoadCore builds the probe from nextShape, so the shape has to be set first.
    probe::nextShape() = probe::Shape{};
    BlockingWrapper wrapper(nullptr);
    wrapper.LoadCore(kCoreFileName);
    // Kept now because the checks after UnloadCore still need this instance.
    probe::Instance* instance = Probe();
    probe::clearCalls(instance);
    Buffers io;

    std::thread audio([&] { wrapper.ProcessCore(io.channels, io.channels, kFrames); });
    // Waits until the render is really under way; otherwise the unload could run first and the
    // test would prove nothing.
    while (!wrapper.entered.load()) {
    }
    std::atomic<bool> unloaded{false};
    std::thread main([&] {
        wrapper.UnloadCore();
        unloaded.store(true);
    });
    // Gives an unload that does not wait enough time to finish and be caught.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(unloaded.load()); // still waiting for the render
    EXPECT_FALSE(probe::isClosed(instance));
    // Has to come before the joins: the render holds until it is released, and the unload waits
    // for the render.
    wrapper.released.store(true);
    audio.join();
    main.join();

    const auto calls = probe::callsOf(instance);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, probe::CallKind::ProcessReplacing);
    EXPECT_EQ(calls[1].opcode, effClose);
    EXPECT_FALSE(wrapper.coreOpen);
}

} // namespace
