// The bank chunk: the whole state of the equaliser as bytes, for a host to
// save and give back. Little-endian throughout, floats as their IEEE 754
// single-precision bits:
//
//   offset  size  field
//   0       4     magic "ZTVB"
//   4       4     version, 1
//   8       4     parameters per program (25)
//   12      4     programs (8)
//   16      4     current program
//   20      ...   per program: name (24 bytes, zero-terminated, zero-padded),
//                 then one float per parameter, each in 0..1
#pragma once

#include "programs.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace tarvine {

constexpr std::uint32_t kChunkVersion = 1;
constexpr std::size_t kChunkHeaderSize = 20;
constexpr std::size_t kChunkProgramSize = kProgramNameSize + 4 * kParameterCount;
constexpr std::size_t kChunkSize = kChunkHeaderSize + kProgramCount * kChunkProgramSize;
static_assert(kChunkSize == 1012, "the version 1 chunk layout is fixed");

using ChunkBytes = std::array<std::uint8_t, kChunkSize>;

struct BankState
{
    ProgramBank programs;
    int current = 0;
};

void writeChunk(const BankState& state, ChunkBytes& bytes);

// Fills `state` only from a complete, well-formed version 1 chunk; returns
// false, with `state` untouched, for anything else.
bool readChunk(const void* data, std::size_t size, BankState& state);

} // namespace tarvine
