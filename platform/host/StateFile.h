// A saved instance state: every chunk the instance offered, as
// "TLST", a 32-bit count, then per chunk its identifier, its length and
// its bytes (integers big-endian).
#pragma once

#include "AAX.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tolvarhost {

struct SavedChunk
{
    AAX_CTypeID id;
    std::vector<std::uint8_t> data;
};

bool writeStateFile(const std::string& path, const std::vector<SavedChunk>& chunks, std::string* error);
bool readStateFile(const std::string& path, std::vector<SavedChunk>* chunks, std::string* error);
// The file's bytes as they were read; `name` is the file's name in messages.
bool parseStateFile(const std::vector<std::uint8_t>& bytes, const std::string& name, std::vector<SavedChunk>* chunks,
                    std::string* error);

} // namespace tolvarhost
