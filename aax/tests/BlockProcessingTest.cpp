// One block through processBlock: MIDI events, time information, the
// channel pointers handed to the core, and pass-through without a core.
#include "TestSupport.h"

#include <cmath>
#include <limits>

namespace aaxtest {
namespace {

constexpr int blockFrames = 64;
constexpr double noValue = -1.0; // leaves a play-head field unset

class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        // Both branches of the conditional need a common type, hence the explicit Optional around
        // the position.
        return answers ? juce::Optional<PositionInfo> (position) : juce::nullopt;
    }

    PositionInfo position;
    bool answers = true; // false: no position at all
};

// Runs one processor over one buffer. SetUp shapes the probe core, make builds the processor with
// it, setTransport fills the play head, process runs a block, and lastProcessCall tells what the
// core saw. A test that needs another shape must change it before make.
class BlockTest : public ProbeTest
{
protected:
    void SetUp() override
    {
        ProbeTest::SetUp();
        probe::nextShape().numInputs = 4;
        // A gain other than 1 tells processed audio from audio that was merely passed through.
        probe::nextShape().processGain = 2.0f;
    }

    void makeStereo() { make (2, 2); }

    // Each call replaces the processor and refills the buffer, so a test can start afresh in a
    // loop. The buffer has the larger of the two channel counts because input and output share it.
    void make (int inputs, int outputs)
    {
        processor = makeProcessor();
        processor->setPlayConfigDetails (inputs, outputs, 44100.0, blockFrames);
        processor->setPlayHead (&playHead);
        buffer.setSize (std::max (inputs, outputs), blockFrames);

        // Every sample gets its own value, since a channel has fewer than 1000 frames: sample 5 of
        // channel 1 is 1005. These are whole numbers that a float holds exactly, also when
        // doubled, so the tests can compare without a tolerance.
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < blockFrames; ++i)
                buffer.setSample (channel, i, static_cast<float> (channel * 1000 + i));
    }

    void setTransport (double bpm, double ppq, bool playing)
    {
        playHead.position.setBpm (bpm);
        playHead.position.setPpqPosition (ppq);
        playHead.position.setIsPlaying (playing);
    }

    void process()
    {
        processor->processBlock (buffer, midi);
    }

    probe::Call lastProcessCall() const
    {
        // A default Call stands in when the core was not asked to process, because back() on an
        // empty vector is undefined.
        const auto calls = callsOfKind (probeOf (*processor), probe::CallKind::ProcessReplacing);
        return calls.empty() ? probe::Call {} : calls.back();
    }

    void TearDown() override
    {
        // The processor goes first, while the play head it points to and the fixture's base are
        // still in place.
        processor.reset();
        ProbeTest::TearDown();
    }

    // Declared before the processor, which holds a plain pointer to it, so that it is destroyed
    // later.
    FakePlayHead playHead;
    std::unique_ptr<TolvarAudioProcessor> processor;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};

//==============================================================================
struct MidiEventSpec
{
    int samplePosition;
    std::vector<std::uint8_t> bytes;
};

struct MidiCase
{
    const char* label;
    std::vector<MidiEventSpec> events;
    // An empty list means that the core gets no event call at all, not a call with zero events.
    std::vector<MidiEventSpec> expected; // what the core receives
};

void PrintTo (const MidiCase& c, std::ostream* os) { *os << c.label; }

class MidiConversionTest : public BlockTest, public ::testing::WithParamInterface<MidiCase>
{
};

const std::vector<std::uint8_t> noteOn { 0x90, 0x3C, 0x64 };
// Ten bytes, more than the four that the data field of a VstMidiEvent can hold.
const std::vector<std::uint8_t> sysEx { 0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 0xF7 };
const std::vector<std::uint8_t> songPosition { 0xF2, 0x10, 0x20 };
const std::vector<std::uint8_t> clock { 0xF8 };

// Compares the recorded event list byte by byte with events built here, and checks that it reaches
// the core before the audio of the same block.
TEST_P (MidiConversionTest, ShortMessagesBecomeEvents)
{
    const auto& c = GetParam();
    makeStereo();

    for (const auto& event : c.events)
        midi.addEvent (event.bytes.data(), static_cast<int> (event.bytes.size()), event.samplePosition);

    process();

    const auto calls = probe::callsOf (probeOf (*processor));
    const auto events = dispatcherCalls (probeOf (*processor), effProcessEvents);

    if (c.expected.empty())
    {
        EXPECT_TRUE (events.empty());
        return;
    }

    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (events[0].index, 0);
    EXPECT_EQ (events[0].value, 0);
    // The core is handed the processor's own list, not a copy.
    EXPECT_EQ (events[0].ptr, processor->eventBuffer);
    EXPECT_EQ (events[0].numEvents, static_cast<VstInt32> (c.expected.size()));
    // Exactly two calls, in this order: the core must know a block's events before it renders the
    // block.
    ASSERT_EQ (calls.size(), 2u);
    EXPECT_EQ (calls[0].opcode, effProcessEvents);
    EXPECT_EQ (calls[1].kind, probe::CallKind::ProcessReplacing);

    for (std::size_t e = 0; e < c.expected.size(); ++e)
    {
        // Zeroed first, since the comparison covers the whole struct: unused fields and data bytes
        // must be 0 too. A clock message, for example, is expected as 0xF8 followed by three
        // zeros.
        VstMidiEvent wanted {};
        wanted.type = kVstMidiType;
        wanted.byteSize = 32;
        wanted.deltaFrames = c.expected[e].samplePosition;
        std::memcpy (wanted.midiData, c.expected[e].bytes.data(), c.expected[e].bytes.size());

        EXPECT_EQ (std::memcmp (events[0].bytes + e * sizeof (VstMidiEvent), &wanted, sizeof wanted), 0) << "event " << e;
    }
}

// The cases put the long message before, after and without a note, so that a skipped message
// neither leaves a gap in the list nor counts as an event. Position 63 is the last frame of a
// block.
INSTANTIATE_TEST_SUITE_P (
    Buffers, MidiConversionTest,
    ::testing::Values (
        MidiCase { "note then system exclusive", { { 17, noteOn }, { 30, sysEx } }, { { 17, noteOn } } },
        MidiCase { "system exclusive then note", { { 3, sysEx }, { 17, noteOn } }, { { 17, noteOn } } },
        MidiCase { "one, two and three bytes", { { 0, clock }, { 1, songPosition }, { 63, noteOn } },
                   { { 0, clock }, { 1, songPosition }, { 63, noteOn } } },
        MidiCase { "only system exclusive", { { 5, sysEx } }, {} },
        MidiCase { "empty buffer", {}, {} }));

TEST_F (BlockTest, EventsBeyondTheListsCapacityAreDropped)
{
    makeStereo();
    // 4464 more than the 65536 events the list holds. The first ones are kept and the rest
    // dropped.
    constexpr int messages = 70000;

    for (int i = 0; i < messages; ++i)
    {
        // The data bytes and the position together number the message. Message 4095 carries 127
        // and 31 at position 3, message 65535 carries 127 and 127 at position 59. The last message
        // lies at position 63, still inside the block.
        const std::uint8_t bytes[] = { 0x90, static_cast<std::uint8_t> (i % 128), static_cast<std::uint8_t> ((i / 128) % 128) };
        midi.addEvent (bytes, 3, i / 1100);
    }

    process();

    ASSERT_EQ (processor->eventBuffer->numEvents, TolvarAudioProcessor::eventCapacity);
    EXPECT_EQ (dispatcherCalls (probeOf (*processor), effProcessEvents).front().numEvents, 65536);

    // VstEvents declares its pointer array with a token length, so the slots are reached from the
    // array's offset instead of by indexing past its declared bound.
    auto** slots = reinterpret_cast<VstMidiEvent**> (reinterpret_cast<char*> (processor->eventBuffer)
                                                     + offsetof (VstEvents, events));

    for (int i : { 0, 1, 4095, 65535 })
    {
        const auto* event = slots[i];
        EXPECT_EQ (event->deltaFrames, i / 1100) << i;
        EXPECT_EQ (static_cast<std::uint8_t> (event->midiData[1]), i % 128) << i;
        EXPECT_EQ (static_cast<std::uint8_t> (event->midiData[2]), (i / 128) % 128) << i;
    }

    // Two slots beyond the capacity stay null, which shows that the surplus messages were not
    // written past the last event.
    EXPECT_EQ (slots[TolvarAudioProcessor::eventCapacity], nullptr);
    EXPECT_EQ (slots[TolvarAudioProcessor::eventCapacity + 1], nullptr);
}

//==============================================================================
struct TempoCase
{
    double bpm;
    double tempo; // after the block, starting from 120
};

class TempoWindowTest : public BlockTest, public ::testing::WithParamInterface<TempoCase>
{
};

TEST_P (TempoWindowTest, TakesTempiStrictlyBetween5And1000)
{
    makeStereo();
    setTransport (GetParam().bpm, 1.0, false);
    process();

    EXPECT_EQ (processor->timeInfo.tempo, GetParam().tempo);
    EXPECT_EQ (lastProcessCall().timeInfo.tempo, GetParam().tempo);
    EXPECT_NE (processor->timeInfo.flags & kVstTempoValid, 0);
}

INSTANTIATE_TEST_SUITE_P (Tempi, TempoWindowTest,
                          ::testing::Values (TempoCase { 0.0, 120.0 }, TempoCase { 5.0, 120.0 }, TempoCase { 5.5, 5.5 },
                                             TempoCase { 999.0, 999.0 }, TempoCase { 1000.0, 120.0 },
                                             TempoCase { std::numeric_limits<double>::quiet_NaN(), 120.0 },
                                             TempoCase { 87.25, 87.25 }));

// Starts from 90 rather than the initial 120, to tell keeping the last good tempo from falling
// back to a default.
TEST_F (BlockTest, AnInvalidTempoKeepsThePreviousOne)
{
    makeStereo();
    setTransport (90.0, 1.0, false);
    process();
    setTransport (0.0, 1.0, false);
    process();

    EXPECT_EQ (processor->timeInfo.tempo, 90.0);
}

struct PpqCase
{
    double ppq;
    // Whether the core sees the position flagged as valid. The flag depends on the value alone:
    // 0.0 goes unflagged, while negative positions and NaN, which is unequal to 0, are flagged.
    bool valid;
};

class PpqFlagTest : public BlockTest, public ::testing::WithParamInterface<PpqCase>
{
};

TEST_P (PpqFlagTest, MarksAPositionOtherThanZero)
{
    makeStereo();

    // Repeated blocks with the same position show that the flag neither lingers nor flips from one
    // block to the next.
    for (int block = 0; block < 3; ++block)
    {
        setTransport (120.0, GetParam().ppq, false);
        process();
        const auto seen = lastProcessCall();
        ASSERT_TRUE (seen.hadTimeInfo);
        EXPECT_EQ ((seen.timeInfo.flags & kVstPpqPosValid) != 0, GetParam().valid) << "block " << block;
        EXPECT_NE (seen.timeInfo.flags & kVstTempoValid, 0);
    }

    // NaN is unequal even to itself, so it needs its own check.
    if (std::isnan (GetParam().ppq))
    {
        EXPECT_TRUE (std::isnan (processor->timeInfo.ppqPos));
    }
    else
    {
        EXPECT_EQ (processor->timeInfo.ppqPos, GetParam().ppq);
    }
}

INSTANTIATE_TEST_SUITE_P (Positions, PpqFlagTest,
                          ::testing::Values (PpqCase { 0.0, false }, PpqCase { 3.5, true }, PpqCase { -0.25, true },
                                             PpqCase { std::numeric_limits<double>::quiet_NaN(), true }));

// Walks through stopped, started, still playing, stopped and still stopped. The change flag must
// be up only in the blocks where the state differs from the one before; the first block counts as
// no change, since a new processor starts out as stopped.
TEST_F (BlockTest, TransportChangesAreFlaggedForOneBlock)
{
    makeStereo();
    struct Step
    {
        bool playing;
        VstInt32 transportFlags; // seen by the core during processReplacing
    };
    const Step steps[] = {
        { false, 0 },
        { true, kVstTransportChanged | kVstTransportPlaying },
        { true, kVstTransportPlaying },
        { false, kVstTransportChanged },
        { false, 0 },
    };
    constexpr VstInt32 transportBits = kVstTransportChanged | kVstTransportPlaying;

    for (const auto& step : steps)
    {
        setTransport (120.0, 2.0, step.playing);
        process();
        EXPECT_EQ (lastProcessCall().timeInfo.flags & transportBits, step.transportFlags) << step.playing;
        // Reads the processor's own record after the block, where the change flag is already down,
        // while the line above reads what the core saw during the call.
        EXPECT_EQ (processor->timeInfo.flags & kVstTransportChanged, 0);
    }
}

//==============================================================================
struct LayoutCase
{
    const char* label;
    int inputs;
    int outputs;
    // One entry for each of the four inputs the probe is shaped with. Inputs without a channel of
    // their own use channel 0, so stereo gives 0, 1, 0, 0.
    int inputChannels[4];
    int outputChannels[2];
    int sourceOfChannel[2]; // the input channel whose doubled samples each channel ends with
};

void PrintTo (const LayoutCase& c, std::ostream* os) { *os << c.label; }

class ChannelPointerTest : public BlockTest, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P (ChannelPointerTest, HandsTheCoreTheBuffersOwnChannels)
{
    const auto& c = GetParam();
    make (c.inputs, c.outputs);
    // A copy of the samples, needed because the block is processed in place and overwrites them.
    const juce::AudioBuffer<float> before (buffer);
    process();

    const auto seen = lastProcessCall();
    EXPECT_EQ (seen.frames, blockFrames);

    for (int k = 0; k < 4; ++k)
        EXPECT_EQ (seen.inputs[k], buffer.getWritePointer (c.inputChannels[k])) << "input " << k;

    for (int k = 0; k < 2; ++k)
        EXPECT_EQ (seen.outputs[k], buffer.getWritePointer (c.outputChannels[k])) << "output " << k;

    // In place: the probe doubles what its input pointers address.
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < blockFrames; ++i)
            ASSERT_EQ (buffer.getSample (channel, i), 2.0f * before.getSample (c.sourceOfChannel[channel], i))
                << "channel " << channel << " sample " << i;
}

// With mono in and stereo out, channel 1 ends with the doubled samples of channel 0, and its own
// earlier contents are lost. In mono both outputs point to the single channel, which must still
// come out doubled just once.
INSTANTIATE_TEST_SUITE_P (Layouts, ChannelPointerTest,
                          ::testing::Values (LayoutCase { "mono", 1, 1, { 0, 0, 0, 0 }, { 0, 0 }, { 0, 0 } },
                                             LayoutCase { "stereo", 2, 2, { 0, 1, 0, 0 }, { 0, 1 }, { 0, 1 } },
                                             LayoutCase { "mono in, stereo out", 1, 2, { 0, 0, 0, 0 }, { 0, 1 }, { 0, 0 } }));

// Channel 1 starts out filled with 1000 and up, so zeros there show that it was cleared. Having no
// core rules out that the core wrote them.
TEST_F (BlockTest, SurplusOutputsAreSilenced)
{
    probe::nextShape().entry = probe::EntryResult::Null;
    make (1, 2);
    const juce::AudioBuffer<float> before (buffer);
    process();

    for (int i = 0; i < blockFrames; ++i)
    {
        ASSERT_EQ (buffer.getSample (0, i), before.getSample (0, i));
        ASSERT_EQ (buffer.getSample (1, i), 0.0f);
    }
}

TEST_F (BlockTest, WithoutACoreAudioPassesAndTimeStillFollows)
{
    probe::nextShape().entry = probe::EntryResult::Null;
    makeStereo();
    const juce::AudioBuffer<float> before (buffer);
    const std::uint8_t note[] = { 0x90, 60, 100 };
    midi.addEvent (note, 3, 0);

    setTransport (90.0, 4.0, true);
    process();

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockFrames; ++i)
            ASSERT_EQ (buffer.getSample (channel, i), before.getSample (channel, i));

    EXPECT_EQ (processor->timeInfo.tempo, 90.0);
    EXPECT_EQ (processor->timeInfo.ppqPos, 4.0);
    // The change flag is absent although the transport has just started: it is lowered after the
    // block with or without a core.
    EXPECT_EQ (processor->timeInfo.flags, kVstTempoValid | kVstPpqPosValid | kVstTransportPlaying);
    // The note is still converted into the list, even though no core receives it.
    EXPECT_EQ (processor->eventBuffer->numEvents, 1);
}

// A host that tells nothing leaves what the time information last had of
// the tempo, and reads as stopped at position 0, as the AAX play head
// answers without host values.
TEST_F (BlockTest, AnUntoldTransportKeepsTheTempoAndReadsAsStoppedAtZero)
{
    struct Case
    {
        const char* label;
        bool answers;
    };
    const Case cases[] = { { "no position", false }, { "a position without fields", true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // A new processor for each case, so that the second does not inherit the time information
        // of the first.
        makeStereo();
        setTransport (90.0, 4.0, true);
        process();

        playHead.answers = c.answers;
        playHead.position = {};
        process();

        EXPECT_EQ (lastProcessCall().timeInfo.tempo, 90.0);
        EXPECT_EQ (lastProcessCall().timeInfo.ppqPos, 0.0);
        // Going from playing to untold counts as a stop, hence the change flag. Position 0 leaves
        // the position flag down.
        EXPECT_EQ (lastProcessCall().timeInfo.flags, kVstTempoValid | kVstTransportChanged);
        // Restored so that the next case's first block again gets the tempo of 90 and a running
        // transport.
        playHead.answers = true;
    }
}

} // namespace
} // namespace aaxtest
