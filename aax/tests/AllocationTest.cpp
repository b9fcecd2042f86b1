// processBlock allocates nothing: this program replaces the global operator
// new and counts what is allocated while a block is processed.
#include "TestSupport.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> counting { false };
std::atomic<int> allocations { 0 };

void* allocate (std::size_t size)
{
    if (counting.load())
        ++allocations;

    if (void* memory = std::malloc (size != 0 ? size : 1))
        return memory;

    throw std::bad_alloc();
}

} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void operator delete (void* memory) noexcept { std::free (memory); }
void operator delete[] (void* memory) noexcept { std::free (memory); }
void operator delete (void* memory, std::size_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { std::free (memory); }

namespace aaxtest {
namespace {

class CountedAllocations
{
public:
    CountedAllocations()
    {
        allocations = 0;
        counting = true;
    }
    ~CountedAllocations() { counting = false; }

    int count() const { return allocations.load(); }
};

class MovingPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return position; }
    PositionInfo position;
};

TEST (AllocationCounter, SeesAnAllocation)
{
    const CountedAllocations counted;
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
    const std::uint8_t sysEx[] = { 0xF0, 1, 2, 3, 4, 0xF7 };
    midi.addEvent (note, 3, 17);
    midi.addEvent (sysEx, 6, 20);
    midi.addEvent (note, 3, 300);

    const CountedAllocations counted;

    for (int block = 0; block < 8; ++block)
    {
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
