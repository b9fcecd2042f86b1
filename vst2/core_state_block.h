// The byte layout in which both modules save the whole state of the plug-in
// core library, so that a state saved by one restores in the other. All
// integers and floats are big-endian; floats are IEEE 754 single precision.
//
// Parameter form (a core without program chunks), N parameters, M programs:
//   0                 N, signed 32-bit
//   4                 M, signed 32-bit
//   8 + p(64 + 4N)    program p: a 64-byte name, then N float values
//   8 + M(64 + 4N)    form tag 0x2001
//   12 + M(64 + 4N)   current program, signed 32-bit
// Core-chunk form (a core with program chunks), chunk of L bytes:
//   0                 the core's bank chunk
//   L, L + 4          form tag 0x3000, twice
// Either way the form tag is the 32-bit value 8 bytes before the block's end.
//
// Plain functions over byte arrays, no framework: the 64-bit and the 32-bit
// side include the same header. Layout arithmetic is done in 64 bits so that
// counts read from a block cannot wrap on either width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace coreStateBlock {

constexpr std::int32_t parameterFormTag = 0x2001;
constexpr std::int32_t olderParameterFormTag = 0x2000; // read, never written
constexpr std::int32_t coreChunkFormTag = 0x3000;

constexpr std::uint64_t countsSize = 8;         // N and M
constexpr std::uint64_t trailerSize = 8;        // form tag and current program (or the tag twice)
constexpr std::uint64_t programNameSize = 64;
constexpr std::uint64_t valueSize = 4;
constexpr std::uint64_t emptyBlockSize = 8;     // the block saved without a core: all zero
constexpr std::uint64_t smallestRestorableSize = 12;

constexpr std::uint64_t numParamsOffset = 0;
constexpr std::uint64_t numProgramsOffset = 4;
constexpr std::uint64_t firstProgramOffset = countsSize;

enum class Form
{
    parameters,
    coreChunk,
    notRestorable,
};

//==============================================================================
// Big-endian words

inline void writeUInt32 (std::uint8_t* at, std::uint32_t word)
{
    at[0] = static_cast<std::uint8_t> (word >> 24);
    at[1] = static_cast<std::uint8_t> (word >> 16);
    at[2] = static_cast<std::uint8_t> (word >> 8);
    at[3] = static_cast<std::uint8_t> (word);
}

inline std::uint32_t readUInt32 (const std::uint8_t* at)
{
    return (static_cast<std::uint32_t> (at[0]) << 24) | (static_cast<std::uint32_t> (at[1]) << 16)
           | (static_cast<std::uint32_t> (at[2]) << 8) | static_cast<std::uint32_t> (at[3]);
}

inline void writeInt32 (std::uint8_t* at, std::int32_t value)
{
    writeUInt32 (at, static_cast<std::uint32_t> (value));
}

inline std::int32_t readInt32 (const std::uint8_t* at)
{
    return static_cast<std::int32_t> (readUInt32 (at));
}

static_assert (sizeof (float) == sizeof (std::uint32_t), "values are stored as 32-bit floats");

inline void writeFloat (std::uint8_t* at, float value)
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof bits);
    writeUInt32 (at, bits);
}

inline float readFloat (const std::uint8_t* at)
{
    const std::uint32_t bits = readUInt32 (at);
    float value = 0.0f;
    std::memcpy (&value, &bits, sizeof value);
    return value;
}

//==============================================================================
// Layout of the parameter form

inline std::uint64_t programRecordSize (std::int32_t numParams)
{
    return programNameSize + valueSize * static_cast<std::uint64_t> (numParams);
}

inline std::uint64_t programRecordOffset (std::int32_t numParams, std::int32_t program)
{
    return firstProgramOffset + static_cast<std::uint64_t> (program) * programRecordSize (numParams);
}

inline std::uint64_t parameterValueOffset (std::int32_t numParams, std::int32_t program, std::int32_t parameter)
{
    return programRecordOffset (numParams, program) + programNameSize
           + valueSize * static_cast<std::uint64_t> (parameter);
}

// A count from a core's record as a writer walks it: a negative count
// walks nothing, so it is written as 0.
inline std::int32_t walkedCount (std::int32_t count)
{
    return count > 0 ? count : 0;
}

// M(64 + 4N) + 16 for the counts as a writer walks them. Where both counts
// come near 2^31 the product leaves 64 bits; the size then saturates at the
// largest value, which no host chunk can carry either, so a writer's limit
// check refuses it instead of a wrapped size slipping through.
inline std::uint64_t parameterFormSize (std::int32_t numParams, std::int32_t numPrograms)
{
    constexpr std::uint64_t largest = ~std::uint64_t { 0 };
    const auto programs = static_cast<std::uint64_t> (walkedCount (numPrograms));
    const std::uint64_t record = programRecordSize (walkedCount (numParams));

    if (programs != 0 && record > (largest - countsSize - trailerSize) / programs)
        return largest;

    return countsSize + programs * record + trailerSize;
}

inline std::uint64_t coreChunkFormSize (std::uint64_t chunkLength)
{
    return chunkLength + trailerSize;
}

//==============================================================================
// Reading a block

inline Form formOfTag (std::int32_t tag)
{
    if (tag == parameterFormTag || tag == olderParameterFormTag)
        return Form::parameters;

    if (tag == coreChunkFormTag)
        return Form::coreChunk;

    return Form::notRestorable;
}

// The form tag of a block of at least 8 bytes, 8 bytes before its end.
inline std::int32_t formTagOf (const std::uint8_t* block, std::uint64_t size)
{
    return size >= trailerSize ? readInt32 (block + size - trailerSize) : 0;
}

// The last 32-bit word: the current program of the parameter form.
inline std::int32_t storedCurrentProgramOf (const std::uint8_t* block, std::uint64_t size)
{
    return size >= valueSize ? readInt32 (block + size - valueSize) : 0;
}

// True when [offset, offset + length) lies inside the first `limit` bytes.
inline bool liesWithin (std::uint64_t offset, std::uint64_t length, std::uint64_t limit)
{
    return offset <= limit && length <= limit - offset;
}

// How many program records of a parameter-form block a reader may restore:
// at most `wanted`, and only records that lie wholly between the counts and
// the trailer, so that a block whose counts call for more bytes than it
// holds is never read beyond its end. A negative stored parameter count
// describes no record layout at all, so it restores no record.
inline std::int32_t restorableProgramCount (std::uint64_t blockSize, std::int32_t storedNumParams,
                                            std::int32_t wanted)
{
    if (storedNumParams < 0 || wanted <= 0 || blockSize < countsSize + trailerSize)
        return 0;

    const std::uint64_t recordArea = blockSize - countsSize - trailerSize;
    const std::uint64_t recordsInside = recordArea / programRecordSize (storedNumParams);
    return recordsInside < static_cast<std::uint64_t> (wanted) ? static_cast<std::int32_t> (recordsInside) : wanted;
}

// Bounds-checked readers for any other field: false leaves `value` alone.
inline bool readInt32Within (const std::uint8_t* block, std::uint64_t size, std::uint64_t offset, std::int32_t& value)
{
    if (! liesWithin (offset, valueSize, size))
        return false;

    value = readInt32 (block + offset);
    return true;
}

inline bool readFloatWithin (const std::uint8_t* block, std::uint64_t size, std::uint64_t offset, float& value)
{
    if (! liesWithin (offset, valueSize, size))
        return false;

    value = readFloat (block + offset);
    return true;
}

} // namespace coreStateBlock
