// processBlock allocates nothing: the counter sees what is allocated on the
// calling thread while a block is processed, here and in the core.
#include "ArmedAllocations.h"
#include "TestSupport.h"

namespace aaxtest {
namespace {

using CountedAllocations = tolvartesting::ArmedAllocations;

// Hands out whatever position the test last wrote, so the time information can change from block
// to block.
class MovingPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return position; }
    PositionInfo position;
};

// Shows that the counter works, without which a count of 0 in the block test would prove nothing.
// The release is not counted, so the pair gives 1.
TEST (AllocationCounter, SeesAnAllocation)
{
    const CountedAllocations counted;
    // Calls the operator directly because a compiler may leave out the allocation of a
    // new-expression, but not this call.
    void* memory = ::operator new (16);
    ::operator delete (memory);
    EXPECT_EQ (counted.count(), 1);
}

struct BlockCase
{
    const char* label;
    int channels;
    bool withCore;
};

void PrintTo (const BlockCase& c, std::ostream* os) { *os << c.label; }

class BlockAllocationTest : public ProbeTest, public ::testing::WithParamInterface<BlockCase>
{
};

TEST_P (BlockAllocationTest, ProcessBlockAllocatesNothing)
{
    const auto& c = GetParam();

    // Set before makeProcessor, so that the processor under test is created without a core.
    if (! c.withCore)
        probe::nextShape().entry = probe::EntryResult::Null;

    auto processor = makeProcessor();
    MovingPlayHead playHead;
    processor->setPlayHead (&playHead);
    processor->setPlayConfigDetails (c.channels, c.channels, 48000.0, 512);

    juce::AudioBuffer<float> buffer (c.channels, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    const std::uint8_t note[] = { 0x90, 60, 100 };
    // Placed between the two notes, so that a message longer than a short event is also met while
    // counting.
    const std::uint8_t sysEx[] = { 0xF0, 1, 2, 3, 4, 0xF7 };
    midi.addEvent (note, 3, 17);
    midi.addEvent (sysEx, 6, 20);
    midi.addEvent (note, 3, 300);

    // Counting starts after the setup, whose own allocations do not matter here.
    const CountedAllocations counted;

    for (int block = 0; block < 8; ++block)
    {
        // Tempo and position move in each block, from 100 to 107 and from 0 to 3.5. The transport
        // starts at block 2 and stops at block 6, so both changes are counted as well.
        playHead.position.setBpm (100.0 + block);
        playHead.position.setPpqPosition (block * 0.5);
        playHead.position.setIsPlaying (block >= 2 && block < 6);
        processor->processBlock (buffer, midi);
    }

    EXPECT_EQ (counted.count(), 0);
}

INSTANTIATE_TEST_SUITE_P (Layouts, BlockAllocationTest,
                          ::testing::Values (BlockCase { "stereo with core", 2, true },
                                             BlockCase { "mono with core", 1, true },
                                             BlockCase { "stereo without core", 2, false }));

} // namespace
} // namespace aaxtest
