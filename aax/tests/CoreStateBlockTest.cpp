// The shared layout helpers of the core state block on their own: the
// guards that keep a reader inside a block whatever its counts say, and the
// byte order of the words.
#include "vst2/core_state_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

namespace csb = coreStateBlock;

TEST (CoreStateBlockLayout, RestorableProgramsLieWhollyBetweenCountsAndTrailer)
{
    struct Case
    {
        const char* label;
        std::uint64_t blockSize;
        std::int32_t storedParams;
        std::int32_t wanted;
        std::int32_t restorable;
    };
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    // A block has 16 bytes of counts and trailer, and each program takes 64 bytes plus 4 per
    // parameter. With 3 parameters that is 76, so 168 bytes hold two programs, while 167 leave 151
    // and hold one. In the last row a single record needs more than 8 GiB, so its size has to be
    // worked out in 64 bits.
    const Case cases[] = {
        { "whole block of two programs", 168, 3, 2, 2 },
        { "fewer wanted than present", 168, 3, 1, 1 },
        { "more wanted than present", 168, 3, 5, 2 },
        { "last record one byte short", 167, 3, 2, 1 },
        { "counts and trailer only", 16, 3, 5, 0 },
        { "smaller than counts and trailer", 15, 0, 1, 0 },
        { "no parameters, name-only records", 16 + 3 * 64, 0, most, 3 },
        { "negative stored parameter count", 168, -1, 2, 0 },
        { "nothing wanted", 168, 3, 0, 0 },
        { "negative wanted", 168, 3, -4, 0 },
        { "parameter count beyond any block", 1u << 20, most, 1, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (csb::restorableProgramCount (c.blockSize, c.storedParams, c.wanted), c.restorable) << c.label;
}

// The size a writer needs for the counts as it walks them: a negative count
// walks nothing, and a product beyond 64 bits saturates rather than wraps.
TEST (CoreStateBlockLayout, ParameterFormSizeOfTheCountsAsWalked)
{
    struct Case
    {
        const char* label;
        std::int32_t numParams;
        std::int32_t numPrograms;
        std::uint64_t size;
    };
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
    // The cast comes before the product, because four times the largest 32-bit count would
    // overflow a 32-bit integer.
    constexpr std::uint64_t mostParamsRecord = 64 + 4 * static_cast<std::uint64_t> (most);
    // A negative parameter count leaves records of the 64-byte name alone, so -20 with one program
    // gives 16 + 64 = 80. The reader's restorableProgramCount instead refuses such a count
    // altogether. The last row's product passes 64 bits by a small margin, and the size must then
    // stay at the maximum.
    const Case cases[] = {
        { "three parameters, two programs", 3, 2, 168 },
        { "no programs", 3, 0, 16 },
        { "negative parameter count", -20, 1, 80 },
        { "negative program count", 3, -1, 16 },
        { "least counts", least, least, 16 },
        { "most parameters, one program", most, 1, 16 + mostParamsRecord },
        { "most programs, no parameters", 0, most, 16 + 64 * static_cast<std::uint64_t> (most) },
        { "most of both", most, most, std::numeric_limits<std::uint64_t>::max() },
    };

    for (const auto& c : cases)
        EXPECT_EQ (csb::parameterFormSize (c.numParams, c.numPrograms), c.size) << c.label;
}

TEST (CoreStateBlockLayout, BoundedReadsStayInsideTheBlock)
{
    // Twelve bytes hold three words: the first is left zero, the float is at 4 and the integer at
    // 8. Offset 8 is therefore the last one from which four bytes can be read.
    std::vector<std::uint8_t> block (12, 0);
    csb::writeInt32 (block.data() + 8, -2);
    csb::writeFloat (block.data() + 4, 0.5f);

    struct Case
    {
        std::uint64_t offset;
        bool inside;
    };
    // In the last row offset + 4 wraps round to 2, which a plain comparison of the sum with the
    // size would accept.
    const Case cases[] = {
        { 8, true },
        { 9, false },
        { 12, false },
        { std::numeric_limits<std::uint64_t>::max() - 1, false }, // offset + 4 wraps
    };

    for (const auto& c : cases)
    {
        // Start values that do not occur in the block, so a refused read can be seen to leave its
        // output alone.
        std::int32_t word = 77;
        float value = 7.0f;
        EXPECT_EQ (csb::readInt32Within (block.data(), block.size(), c.offset, word), c.inside) << c.offset;
        EXPECT_EQ (csb::readFloatWithin (block.data(), block.size(), c.offset, value), c.inside) << c.offset;

        // Only the integer is compared for a read inside. The bytes of -2 taken as a float are a
        // NaN, which equals nothing, so the float's value is checked separately at offset 4 below.
        if (c.inside)
        {
            EXPECT_EQ (word, -2);
        }
        else
        {
            EXPECT_EQ (word, 77);
            EXPECT_EQ (value, 7.0f);
        }
    }

    float half = 0.0f;
    ASSERT_TRUE (csb::readFloatWithin (block.data(), block.size(), 4, half));
    EXPECT_EQ (half, 0.5f);
}

TEST (CoreStateBlockLayout, WordsAreBigEndian)
{
    std::uint8_t bytes[8] = {};
    csb::writeFloat (bytes, 0.5f);
    csb::writeInt32 (bytes + 4, 2);

    // Comparing the raw bytes pins the order itself. The reads below would also agree with the
    // writes if both used the wrong order.
    EXPECT_EQ (std::vector<std::uint8_t> (bytes, bytes + 8),
               (std::vector<std::uint8_t> { 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02 }));
    EXPECT_EQ (csb::readFloat (bytes), 0.5f);
    EXPECT_EQ (csb::readInt32 (bytes + 4), 2);
}

TEST (CoreStateBlockLayout, AcceptedTags)
{
    EXPECT_EQ (csb::formOfTag (0x2001), csb::Form::parameters);
    EXPECT_EQ (csb::formOfTag (0x2000), csb::Form::parameters);
    EXPECT_EQ (csb::formOfTag (0x3000), csb::Form::coreChunk);

    // The last tag is 0x2001 with its bytes reversed, so a tag read in the wrong byte order is
    // refused and not taken for a parameter block.
    for (std::int32_t tag : { 0x2002, 0x1FFF, 0x3001, 0, -1, 0x01200000 })
        EXPECT_EQ (csb::formOfTag (tag), csb::Form::notRestorable) << tag;
}

} // namespace
