/*
 * Turns a BankState into the fixed-size chunk and back. writeChunk and readChunk walk the same
 * sequence of header fields, names and floats, so a change to one needs the same change in the
 * other. The integer and float helpers fix the byte order whatever the machine's own is.
 */
#include "state_chunk.h"

#include <cstring>

namespace tarvine {
namespace {

constexpr std::uint8_t kMagic[4] = {'Z', 'T', 'V', 'B'};

// Lowest byte first: 1012, or 0x3F4, becomes F4 03 00 00.
void putU32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

std::uint32_t getU32(const std::uint8_t* p)
{
    // Each byte is widened before its shift, since a plain int would overflow for a top byte of
    // 128 or more.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8
           | static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void putFloat(std::uint8_t* p, float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    putU32(p, bits);
}

float getFloat(const std::uint8_t* p)
{
    const std::uint32_t bits = getU32(p);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

bool readProgram(const std::uint8_t* p, Program& program)
{
    // The zero must lie within the field, because writeChunk later runs strlen on this name.
    if (std::memchr(p, 0, kProgramNameSize) == nullptr) return false;
    std::memcpy(program.name, p, kProgramNameSize);
    p += kProgramNameSize;
    for (int j = 0; j < kParameterCount; ++j, p += 4) {
        const float v = getFloat(p);
        if (!(v >= 0.0f && v <= 1.0f)) return false; // NaN fails too
        program.values[j] = v;
    }
    return true;
}

} // namespace

void writeChunk(const BankState& state, ChunkBytes& bytes)
{
    std::uint8_t* p = bytes.data();
    std::memcpy(p, kMagic, sizeof kMagic);
    putU32(p + 4, kChunkVersion);
    putU32(p + 8, kParameterCount);
    putU32(p + 12, kProgramCount);
    putU32(p + 16, static_cast<std::uint32_t>(state.current));
    p += kChunkHeaderSize;
    for (const Program& program : state.programs) {
        // Clearing first gives the zero padding; a renamed program may still hold remnants of a
        // longer name behind its terminator.
        std::memset(p, 0, kProgramNameSize);
        std::memcpy(p, program.name, std::strlen(program.name)); // the name's zero is in the bank already
        p += kProgramNameSize;
        for (float v : program.values) {
            putFloat(p, v);
            p += 4;
        }
    }
}

bool readChunk(const void* data, std::size_t size, BankState& state)
{
    // The exact size, 20 + 8 * 124 = 1012, keeps every read below in bounds.
    if (data == nullptr || size != kChunkSize) return false;
    const auto* p = static_cast<const std::uint8_t*>(data);
    if (std::memcmp(p, kMagic, sizeof kMagic) != 0) return false;
    if (getU32(p + 4) != kChunkVersion) return false;
    if (getU32(p + 8) != kParameterCount || getU32(p + 12) != kProgramCount) return false;
    const std::uint32_t current = getU32(p + 16);
    if (current >= kProgramCount) return false;

    // Parsed aside, so that a bad value in the last program still leaves the caller's bank whole.
    BankState parsed;
    parsed.current = static_cast<int>(current);
    p += kChunkHeaderSize;
    for (Program& program : parsed.programs) {
        if (!readProgram(p, program)) return false;
        p += kChunkProgramSize;
    }
    state = parsed;
    return true;
}

} // namespace tarvine
