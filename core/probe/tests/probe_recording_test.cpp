// What the probe records of each call: order, arguments, what ptr held, the
// calling thread, processReplacing's buffers and time, a full record.
#include "probe_test_host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using namespace probe_test;
using probe::Call;
using probe::CallKind;

namespace {

// Each test gets one instance made through the library's entry. The entry call takes slot 0 of the
// record, so a test's own calls start at index 1 unless it clears the record first.
class ProbeRecordingTest : public ::testing::Test
{
protected:
    // Resetting first clears the host's log and time answer before the entry runs, so what a test
    // later finds in the log belongs to its own instance.
    void SetUp() override
    {
        resetHost();
        effect = probeLibrary.create();
        ASSERT_NE(effect, nullptr);
        instance = probe::instanceFor(effect);
    }
    // Runs before the fixture's members are destroyed, so the probe is reset while its library is
    // still loaded.
    void TearDown() override { probe::reset(); }

    // Returns a new vector each time. Tests therefore copy the Call out of calls().back(), as a
    // reference into that vector would dangle after the statement.
    std::vector<Call> calls() const { return probe::callsOf(instance); }

    ProbeFixtureLibrary probeLibrary;
    AEffect* effect = nullptr;
    probe::Instance* instance = nullptr;
};

// One host call to make and, for dispatcher steps, the arguments expected back. Parameter steps
// leave opcode and value at 0, and those two are not compared for them.
struct Step
{
    CallKind kind;
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    float opt; // the rate for effSetSampleRate, the value for setParameter
};

TEST_F(ProbeRecordingTest, CallsAreRecordedInOrderWithTheirArguments)
{
    // effClose stands last and the record is read after it, so the instance's record has to
    // outlive the closing of the effect.
    const Step steps[] = {
        {CallKind::Dispatcher, effMainsChanged, 0, 0, 0.0f},
        {CallKind::Dispatcher, effSetSampleRate, 0, 0, 44100.0f},
        {CallKind::Dispatcher, effSetBlockSize, 0, 0, 0.0f},
        {CallKind::Dispatcher, effMainsChanged, 1, 1, 0.0f},
        {CallKind::SetParameter, 0, 1, 0, 0.25f},
        {CallKind::GetParameter, 0, 1, 0, 0.0f},
        {CallKind::Dispatcher, effSetBlockSize, 512, 512, 0.0f},
        {CallKind::GetParameter, 0, 5, 0, 0.0f},
        {CallKind::Dispatcher, effEditIdle, 0, 0, 0.0f},
        {CallKind::Dispatcher, effMainsChanged, 0, 0, 0.0f},
        {CallKind::Dispatcher, effClose, 0, 0, 0.0f},
    };
    for (const Step& step : steps)
    {
        switch (step.kind)
        {
        case CallKind::Dispatcher:
            dispatch(effect, step.opcode, step.index, step.value, nullptr, step.opt);
            break;
        case CallKind::SetParameter:
            effect->setParameter(effect, step.index, step.opt);
            break;
        case CallKind::GetParameter:
            effect->getParameter(effect, step.index);
            break;
        // Entry and ProcessReplacing cannot be expressed as a Step; FAIL ends the test before the
        // record is compared.
        default:
            FAIL();
        }
    }
    const std::vector<Call> recorded = calls();
    ASSERT_EQ(recorded.size(), 1 + std::size(steps));
    EXPECT_EQ(recorded[0].kind, CallKind::Entry);
    for (std::size_t i = 0; i < std::size(steps); ++i)
    {
        const Step& step = steps[i];
        // Shifted by one for the entry call: steps[0] is recorded[1], and the 11 steps give 12
        // records.
        const Call& call = recorded[i + 1];
        SCOPED_TRACE(i);
        EXPECT_EQ(call.kind, step.kind);
        EXPECT_EQ(call.index, step.index);
        EXPECT_EQ(call.thread, probe::currentThread());
        // For setParameter, opt carries the value to set, which the record keeps in
        // parameterValue, so it is checked separately below.
        if (step.kind == CallKind::Dispatcher)
        {
            EXPECT_EQ(call.opcode, step.opcode);
            EXPECT_EQ(call.value, step.value);
            EXPECT_EQ(call.opt, step.opt);
        }
    }
    // Record indexes are step indexes plus one: steps[4] sets parameter 1 to 0.25, steps[5] reads
    // it back, and steps[7] reads index 5. The value 0.25 is exact in a float, so plain equality
    // holds.
    EXPECT_EQ(recorded[5].parameterValue, 0.25f) << "setParameter's value";
    EXPECT_EQ(recorded[6].parameterValue, 0.25f) << "getParameter's answer";
    EXPECT_EQ(recorded[8].parameterValue, 0.0f) << "an index beyond numParams reads 0";
}

TEST_F(ProbeRecordingTest, SetProgramNameKeepsTheTextAndRenamesTheProgram)
{
    char name[64] = "Warm Lead";
    dispatch(effect, effSetProgramName, 0, 0, name);
    const Call call = calls().back();
    // Compares addresses, not text; the next line checks the copy of the characters.
    EXPECT_EQ(call.ptr, name);
    EXPECT_EQ(probe::recordedText(call), "Warm Lead");
    EXPECT_EQ(probe::programName(instance, 0), "Warm Lead");

    // Reading the name back through the dispatcher shows that the program was really renamed, not
    // just that the call was recorded.
    char buffer[1024] = {};
    dispatch(effect, effGetProgramName, 0, 0, buffer);
    EXPECT_STREQ(buffer, "Warm Lead");
}

TEST_F(ProbeRecordingTest, DisplayRequestIsRecordedAsReceived)
{
    unsigned char buffer[1024];
    // The filler makes the bytes behind the nine-byte request known and nonzero, so the comparison
    // covers the whole recorded window and not just the request.
    std::memset(buffer, 0xAA, sizeof buffer);
    const unsigned char request[9] = {0x31, 0x45, 0x41, 0x44, 0x00, 0x00, 0x00, 0x3F, 0x00};
    std::memcpy(buffer, request, sizeof request);
    unsigned char sent[probe::kDisplayBufferBytes];
    // Copied before the call, because the probe writes its answer into the same buffer and would
    // overwrite the start of the request.
    std::memcpy(sent, buffer, sizeof sent);

    dispatch(effect, effGetParamDisplay, 1, 0, buffer);
    const Call call = calls().back();
    EXPECT_EQ(call.opcode, effGetParamDisplay);
    EXPECT_EQ(call.index, 1);
    ASSERT_EQ(call.byteCount, probe::kDisplayBufferBytes);
    EXPECT_EQ(std::memcmp(call.bytes, sent, sizeof sent), 0) << "the bytes before the probe's answer";
    // The answer is checked twice: in the host's buffer, and in writtenText, which the record
    // keeps apart from the bytes that arrived.
    EXPECT_STREQ(reinterpret_cast<const char*>(buffer), "0.5000");
    EXPECT_STREQ(call.writtenText, "0.5000");
}

// A text query about index 0 and its expected answer. The label's answer is an empty string, so
// there the probe has to write just a terminator over the stale first byte.
struct FillCase
{
    VstInt32 opcode;
    const char* written; // what the default shape answers for parameter 0
};

// Takes the instance setup from ProbeRecordingTest and adds the opcode as parameter; both tests
// below run once for each of the four opcodes.
class ProbeFillBufferTest : public ProbeRecordingTest, public ::testing::WithParamInterface<FillCase>
{
};

// A buffer that the host did not empty is seen as it came, so that an
// adapter's test can tell an emptied buffer from a stale one.
TEST_P(ProbeFillBufferTest, KeepsWhatTheBufferHeldAndWhatWasWritten)
{
    const FillCase& c = GetParam();
    // Must hold at least kDisplayBufferBytes, since that many bytes are copied from it below.
    char buffer[64];
    std::memset(buffer, 'Q', sizeof buffer);
    // A first byte unlike the rest lets the comparison notice a record that starts at the wrong
    // offset, which a uniform fill would hide.
    buffer[0] = 'S';
    char sent[probe::kDisplayBufferBytes];
    std::memcpy(sent, buffer, sizeof sent);

    dispatch(effect, c.opcode, 0, 0, buffer);
    const Call call = calls().back();
    EXPECT_EQ(call.opcode, c.opcode);
    ASSERT_EQ(call.byteCount, probe::kDisplayBufferBytes);
    EXPECT_EQ(std::memcmp(call.bytes, sent, sizeof sent), 0) << "the bytes before the probe's answer";
    EXPECT_STREQ(buffer, c.written);
    EXPECT_STREQ(call.writtenText, c.written);
}

TEST_P(ProbeFillBufferTest, EmptiedBufferIsSeenEmpty)
{
    char buffer[1024] = {};
    dispatch(effect, GetParam().opcode, 0, 0, buffer);
    const Call call = calls().back();
    // The length is the fixed window, not the length of a string, so even an empty buffer yields
    // kDisplayBufferBytes bytes. They stay zero although the probe then writes, for example,
    // Param0 into the buffer.
    ASSERT_EQ(call.byteCount, probe::kDisplayBufferBytes);
    for (std::size_t i = 0; i < call.byteCount; ++i)
        EXPECT_EQ(call.bytes[i], 0) << "byte " << i;
}

// Test names must be unique within a suite, so an opcode can appear just once in the list of cases
// below.
std::string nameOfProbeFillBufferTest(const ::testing::TestParamInfo<ProbeFillBufferTest::ParamType>& info)
{
    return "Opcode" + std::to_string(info.param.opcode);
}

INSTANTIATE_TEST_SUITE_P(Opcodes, ProbeFillBufferTest,
                         ::testing::Values(FillCase{effGetParamName, "Param0"}, FillCase{effGetParamLabel, ""},
                                           FillCase{effGetParamDisplay, "0.000"},
                                           FillCase{effGetProgramName, "Program0"}),
                         nameOfProbeFillBufferTest);

struct PointerArrivalCase
{
    const char* name;
    VstInt32 opcode;
    bool preset; // the host points the variable somewhere first, else sets it to null
};

// Each opcode is tried with a preset and with a null variable, so a recorded null can be told from
// a pointer that was not recorded.
class ProbePointerArrivalTest : public ProbeRecordingTest, public ::testing::WithParamInterface<PointerArrivalCase>
{
};

// The pointer variable that effEditGetRect and effGetChunk write through is
// recorded as the host had set it, before the probe stores its answer.
TEST_P(ProbePointerArrivalTest, KeepsThePointerAsTheHostSetIt)
{
    const PointerArrivalCase& c = GetParam();
    // Only its address matters here: a valid non-null value that the probe cannot return as its
    // own.
    ERect hostsOwn{};
    void* variable = c.preset ? static_cast<void*>(&hostsOwn) : nullptr;
    dispatch(effect, c.opcode, 0, 0, &variable);
    const Call call = calls().back();
    // ptr is the address of the host's variable, while the recorded bytes are what the variable
    // contained, hence a byteCount of one pointer.
    EXPECT_EQ(call.ptr, static_cast<void*>(&variable));
    EXPECT_EQ(call.byteCount, sizeof(void*));
    EXPECT_EQ(probe::recordedPointer(call), c.preset ? static_cast<void*>(&hostsOwn) : nullptr);
    EXPECT_NE(variable, static_cast<void*>(&hostsOwn)) << "the probe's answer replaced it";
}

INSTANTIATE_TEST_SUITE_P(Opcodes, ProbePointerArrivalTest,
                         ::testing::Values(PointerArrivalCase{"RectPreset", effEditGetRect, true},
                                           PointerArrivalCase{"RectNull", effEditGetRect, false},
                                           PointerArrivalCase{"ChunkPreset", effGetChunk, true},
                                           PointerArrivalCase{"ChunkNull", effGetChunk, false}),
                         [](const ::testing::TestParamInfo<PointerArrivalCase>& info) {
                             return std::string(info.param.name);
                         });

// The length passed as value and the number of bytes expected in the record, which differ once the
// length exceeds kMaxRecordedBytes.
struct ChunkLengthCase
{
    VstIntPtr length;
    std::size_t recorded;
};

class ProbeSetChunkTest : public ProbeRecordingTest, public ::testing::WithParamInterface<ChunkLengthCase>
{
};

TEST_P(ProbeSetChunkTest, SetChunkKeepsItsBytesUpToTheLimit)
{
    const ChunkLengthCase& c = GetParam();
    // The extra element keeps data() a valid pointer when the length is 0; it lies beyond the
    // announced length.
    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(c.length) + 1);
    for (std::size_t i = 0; i < chunk.size(); ++i)
        chunk[i] = static_cast<std::uint8_t>(i * 7 + 3);
    dispatch(effect, effSetChunk, 0, c.length, chunk.data());
    const Call call = calls().back();
    // value and ptr keep what the host passed even when the bytes are cut: for 2000, value stays
    // 2000 while byteCount stops at kMaxRecordedBytes.
    EXPECT_EQ(call.value, c.length);
    EXPECT_EQ(call.ptr, chunk.data());
    ASSERT_EQ(call.byteCount, c.recorded);
    EXPECT_EQ(std::memcmp(call.bytes, chunk.data(), c.recorded), 0);
}

std::string nameOfProbeSetChunkTest(const ::testing::TestParamInfo<ProbeSetChunkTest::ParamType>& info)
{
    return "Length" + std::to_string(info.param.length);
}

// Covers an empty chunk, one well below the limit, one exactly at it and one above it.
INSTANTIATE_TEST_SUITE_P(Lengths, ProbeSetChunkTest,
                         ::testing::Values(ChunkLengthCase{0, 0}, ChunkLengthCase{100, 100},
                                           ChunkLengthCase{probe::kMaxRecordedBytes, probe::kMaxRecordedBytes},
                                           ChunkLengthCase{2000, probe::kMaxRecordedBytes}), nameOfProbeSetChunkTest);

// An event list as a host builds one: the header, then numEvents pointers.
struct EventList
{
    // sizeof(VstEvents) already includes the array declared at its end, so the storage has room to
    // spare and is a complete header even for a count of 0.
    explicit EventList(int count) : records(count), storage(sizeof(VstEvents) + count * sizeof(VstEvent*))
    {
        list()->numEvents = count;
        VstEvent** pointers = list()->events;
        for (int i = 0; i < count; ++i)
        {
            VstMidiEvent& event = records[i];
            // Zeroing first gives the fields not set below a known value; the test relies on it
            // when it expects midiData[3] to be 0.
            event = VstMidiEvent{};
            event.type = kVstMidiType;
            event.byteSize = sizeof(VstMidiEvent);
            // Offset and third data byte both follow i, so each record can be recognised: event 5
            // has deltaFrames 22 and data byte 5.
            event.deltaFrames = 17 + i;
            event.midiData[0] = static_cast<char>(0x90);
            event.midiData[1] = 0x3C;
            event.midiData[2] = static_cast<char>(i);
            pointers[i] = reinterpret_cast<VstEvent*>(&event);
        }
    }
    VstEvents* list() { return reinterpret_cast<VstEvents*>(storage.data()); }

    std::vector<VstMidiEvent> records;
    std::vector<std::uint8_t> storage;
};

// Events sent against event records kept. The recorded count stops at 32, while numEvents still
// reports the full number.
struct EventCase
{
    int count;
    std::size_t recorded;
};

class ProbeEventsTest : public ProbeRecordingTest, public ::testing::WithParamInterface<EventCase>
{
};

TEST_P(ProbeEventsTest, ProcessEventsKeepsTheFirstEventRecords)
{
    const EventCase& c = GetParam();
    EventList events(c.count);
    dispatch(effect, effProcessEvents, 0, 0, events.list());
    const Call call = calls().back();
    EXPECT_EQ(call.numEvents, c.count);
    // Each kept event takes 32 bytes, so a list of 40 events leaves 32 * 32 = 1024 bytes and its
    // last eight events have no bytes in the record.
    ASSERT_EQ(call.byteCount, c.recorded * 32);
    for (std::size_t i = 0; i < c.recorded; ++i)
    {
        VstMidiEvent seen;
        // Copied out because bytes is raw storage; reading it through a VstMidiEvent pointer would
        // depend on its alignment.
        std::memcpy(&seen, call.bytes + 32 * i, sizeof seen);
        EXPECT_EQ(seen.deltaFrames, static_cast<VstInt32>(17 + i));
        // midiData holds plain char, where 0x90 is negative if char is signed; the cast makes the
        // comparison hold either way.
        EXPECT_EQ(static_cast<unsigned char>(seen.midiData[0]), 0x90);
        EXPECT_EQ(seen.midiData[2], static_cast<char>(i));
        EXPECT_EQ(seen.midiData[3], 0);
    }
}

std::string nameOfProbeEventsTest(const ::testing::TestParamInfo<ProbeEventsTest::ParamType>& info)
{
    return "Events" + std::to_string(info.param.count);
}

// None, one, exactly the limit and beyond it.
INSTANTIATE_TEST_SUITE_P(Counts, ProbeEventsTest,
                         ::testing::Values(EventCase{0, 0}, EventCase{1, 1}, EventCase{32, 32},
                                           EventCase{40, 32}), nameOfProbeEventsTest);

TEST_F(ProbeRecordingTest, EditorCallsKeepTheirPointers)
{
    // Stands in for a window: the test compares just its address.
    int parentWindow = 0;
    ERect* rect = nullptr;
    EXPECT_EQ(dispatch(effect, effEditOpen, 0, 0, &parentWindow), 1);
    dispatch(effect, effEditGetRect, 0, 0, &rect);
    dispatch(effect, effEditClose);
    const std::vector<Call> recorded = calls();
    ASSERT_EQ(recorded.size(), 4u);
    EXPECT_EQ(recorded[1].ptr, &parentWindow);
    EXPECT_EQ(recorded[1].answer, 1);
    EXPECT_EQ(recorded[2].ptr, static_cast<void*>(&rect));
    EXPECT_EQ(recorded[3].opcode, effEditClose);
    EXPECT_EQ(recorded[3].ptr, nullptr);
}

// Both threads call the same instance at once. The parameter index doubles as the thread's number,
// so each record names the thread it should carry.
TEST_F(ProbeRecordingTest, EachCallCarriesItsThread)
{
    constexpr int kCallsPerThread = 500;
    // Each thread writes only its own slot, and the slots are read after both joins, so no lock is
    // needed.
    std::thread::id ids[2];
    auto work = [this, &ids](VstInt32 index) {
        ids[index] = probe::currentThread();
        for (int i = 0; i < kCallsPerThread; ++i)
            effect->setParameter(effect, index, static_cast<float>(i));
    };
    // Drops the entry call, as the loop below expects nothing but setParameter. The record must
    // have room for all 1000 calls, since a full one drops what follows.
    probe::clearCalls(instance);
    std::thread audio(work, 0);
    // Started before the first thread is joined, so the two ids cannot be the same reused one.
    std::thread other(work, 1);
    audio.join();
    other.join();
    EXPECT_NE(ids[0], ids[1]);

    int seen[2] = {0, 0};
    // The two threads may interleave in any way; seen holds the next value expected from each,
    // from 0 up to 499.
    for (const Call& call : calls())
    {
        ASSERT_EQ(call.kind, CallKind::SetParameter);
        ASSERT_TRUE(call.index == 0 || call.index == 1);
        EXPECT_EQ(call.thread, ids[call.index]);
        // Each thread's calls keep their own order.
        EXPECT_EQ(call.parameterValue, static_cast<float>(seen[call.index]));
        ++seen[call.index];
    }
    EXPECT_EQ(seen[0], kCallsPerThread);
    EXPECT_EQ(seen[1], kCallsPerThread);
}

TEST_F(ProbeRecordingTest, FullRecordDropsAndCountsFurtherCalls)
{
    // Without this the entry call would hold one slot and one more call would be dropped than
    // kExtra says.
    probe::clearCalls(instance);
    constexpr std::size_t kExtra = 5;
    for (std::size_t i = 0; i < probe::kCallCapacity + kExtra; ++i)
        effect->setParameter(effect, 0, 0.5f);
    EXPECT_EQ(calls().size(), probe::kCallCapacity);
    EXPECT_EQ(probe::droppedCalls(instance), kExtra);
    EXPECT_EQ(dispatch(effect, effGetProgram), 0) << "dropped calls are still answered";
    EXPECT_EQ(dispatch(effect, effEditOpen), 1);
    // The two dispatcher calls above found no room either, so the count goes from 5 to 7.
    EXPECT_EQ(probe::droppedCalls(instance), kExtra + 2);

    // Clearing must both free the slots and zero the dropped count; the single call that follows
    // shows it.
    probe::clearCalls(instance);
    effect->getParameter(effect, 0);
    EXPECT_EQ(calls().size(), 1u);
    EXPECT_EQ(probe::droppedCalls(instance), 0u);
}

// --- processReplacing ------------------------------------------------------

constexpr VstInt32 kFrames = 64;

// The pointer arrays stay unset until arrange fills them, and they then point into this same
// object, so it must not be copied afterwards.
struct Buffers
{
    float channels[4][kFrames];
    float* inputs[4];
    float* outputs[2];
};

// nameOfProbeProcessTest indexes its names by these values, so a new or moved layout needs the
// same change there.
enum class Layout
{
    Separate,      // two inputs, two other outputs
    InPlace,       // outputs are the inputs
    MonoEverywhere // every pointer addresses one channel, as the AAX mono configuration passes it
};

// Fills all four channels, outputs included, then sets the pointers. Channel 0 holds 100 to 163,
// channel 1 holds 200 to 263 and so on; with 64 frames the ranges do not overlap, so a sample
// tells its channel.
void arrange(Buffers& b, Layout layout)
{
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < kFrames; ++i)
            b.channels[c][i] = static_cast<float>((c + 1) * 100 + i);
    switch (layout)
    {
    case Layout::Separate:
        b.inputs[0] = b.channels[0];
        // The third and fourth inputs repeat the second, so that all four pointers are valid even
        // though the expected output uses two.
        b.inputs[1] = b.inputs[2] = b.inputs[3] = b.channels[1];
        b.outputs[0] = b.channels[2];
        b.outputs[1] = b.channels[3];
        break;
    case Layout::InPlace:
        b.inputs[0] = b.inputs[2] = b.inputs[3] = b.channels[0];
        b.inputs[1] = b.channels[1];
        b.outputs[0] = b.channels[0];
        b.outputs[1] = b.channels[1];
        break;
    case Layout::MonoEverywhere:
        b.inputs[0] = b.inputs[1] = b.inputs[2] = b.inputs[3] = b.channels[0];
        b.outputs[0] = b.outputs[1] = b.channels[0];
        break;
    }
}

struct GainCase
{
    Layout layout;
    float gain;
};

class ProbeProcessTest : public ProbeRecordingTest, public ::testing::WithParamInterface<GainCase>
{
};

TEST_P(ProbeProcessTest, OutputIsInputTimesGain)
{
    const GainCase& c = GetParam();
    // Set on the existing instance, so the probe has to read the gain when it processes, not when
    // it is created.
    probe::shapeOf(instance).processGain = c.gain;
    Buffers b;
    arrange(b, c.layout);
    // Computed before the call, because in the shared layouts the outputs overwrite the inputs. In
    // MonoEverywhere with gain 2, the first sample must go from 100 to 200; applying the gain once
    // per output channel would give 400.
    float expected[2][kFrames];
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < kFrames; ++i)
            expected[ch][i] = b.inputs[ch][i] * c.gain;

    effect->processReplacing(effect, b.inputs, b.outputs, kFrames);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < kFrames; ++i)
            ASSERT_EQ(b.outputs[ch][i], expected[ch][i]) << "channel " << ch << " frame " << i;
}

std::string nameOfProbeProcessTest(const ::testing::TestParamInfo<ProbeProcessTest::ParamType>& info)
{
    const char* layouts[] = {"Separate", "InPlace", "MonoEverywhere"};
    // The index keeps names unique when a layout occurs twice, as in Separate0 and Separate1.
    return layouts[static_cast<int>(info.param.layout)] + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ProbeProcessTest,
                         ::testing::Values(GainCase{Layout::Separate, 1.0f}, GainCase{Layout::Separate, 0.5f},
                                           GainCase{Layout::InPlace, 2.0f},
                                           GainCase{Layout::MonoEverywhere, 2.0f},
                                           GainCase{Layout::MonoEverywhere, -1.0f}), nameOfProbeProcessTest);

// Announced channel counts and the pointers expected in the record: inputs are kept from at least
// two up to four, outputs up to two. One announced input thus still records two, and 8 in and 6
// out record 4 and 2.
struct PointerCase
{
    VstInt32 numInputs;
    VstInt32 numOutputs;
    int inputsRecorded;
    int outputsRecorded;
};

// Does not build on ProbeRecordingTest, whose SetUp already creates the effect; here the channel
// counts must be set before that.
class ProbeProcessPointersTest : public ::testing::TestWithParam<PointerCase>
{
protected:
    void SetUp() override { resetHost(); }
    void TearDown() override { probe::reset(); }
};

TEST_P(ProbeProcessPointersTest, RecordsThePointersTheRecordAnnounces)
{
    const PointerCase& c = GetParam();
    ProbeFixtureLibrary probeLibrary;
    // nextShape applies to the instance created next, so both counts are set before create.
    probe::nextShape().numInputs = c.numInputs;
    probe::nextShape().numOutputs = c.numOutputs;
    AEffect* effect = probeLibrary.create();
    Buffers b;
    arrange(b, Layout::Separate);
    // Separate repeats one pointer in inputs 1 to 3; giving each its own channel makes a swapped
    // or repeated pointer visible.
    b.inputs[2] = b.channels[2];
    b.inputs[3] = b.channels[3];

    effect->processReplacing(effect, b.inputs, b.outputs, 17);
    const Call call = probe::callsOf(probe::instanceFor(effect)).back();
    ASSERT_EQ(call.kind, CallKind::ProcessReplacing);
    EXPECT_EQ(call.frames, 17);
    // Slots beyond the recorded count must be null, so a reader can tell them from pointers the
    // host passed.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(call.inputs[i], i < c.inputsRecorded ? b.inputs[i] : nullptr) << "input " << i;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(call.outputs[i], i < c.outputsRecorded ? b.outputs[i] : nullptr) << "output " << i;
}

std::string nameOfProbeProcessPointersTest(const ::testing::TestParamInfo<ProbeProcessPointersTest::ParamType>& info)
{
    return "In" + std::to_string(info.param.numInputs) + "Out" +
           std::to_string(info.param.numOutputs);
}

INSTANTIATE_TEST_SUITE_P(Counts, ProbeProcessPointersTest,
                         ::testing::Values(PointerCase{2, 2, 2, 2}, PointerCase{4, 2, 4, 2}, PointerCase{1, 1, 2, 1},
                                           PointerCase{3, 2, 3, 2}, PointerCase{8, 6, 4, 2}), nameOfProbeProcessPointersTest);

TEST_F(ProbeRecordingTest, ProcessReplacingCopiesTheHostsTime)
{
    hostGivesTime = true;
    hostTime.sampleRate = 44100.0;
    hostTime.tempo = 133.0;
    hostTime.ppqPos = 2.5;
    hostTime.flags = kVstTransportChanged | kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid;
    Buffers b;
    arrange(b, Layout::InPlace);
    effect->processReplacing(effect, b.inputs, b.outputs, kFrames);
    hostTime.flags = kVstTransportPlaying; // the host moves on; the record keeps what was seen
    const Call call = calls().back();
    ASSERT_TRUE(call.hadTimeInfo);
    EXPECT_EQ(call.timeInfo.tempo, 133.0);
    EXPECT_EQ(call.timeInfo.ppqPos, 2.5);
    EXPECT_EQ(call.timeInfo.flags, kVstTransportChanged | kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid);
    // The log was cleared before the entry ran, so a count of 1 also says that creating the effect
    // asked the host nothing.
    ASSERT_EQ(hostLog.count.load(), 1);
    EXPECT_EQ(hostLog.opcodes[0], audioMasterGetTime);
}

TEST_F(ProbeRecordingTest, ProcessReplacingWithoutTimeSaysSo)
{
    // resetHost left hostGivesTime false, so the host answers the time request with 0 and the
    // recorded time stays zeroed.
    Buffers b;
    arrange(b, Layout::InPlace);
    effect->processReplacing(effect, b.inputs, b.outputs, kFrames);
    const Call call = calls().back();
    EXPECT_FALSE(call.hadTimeInfo);
    EXPECT_EQ(call.timeInfo.tempo, 0.0);
}

} // namespace
