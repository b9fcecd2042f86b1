/*
 * Turns a list of chunks into one run of bytes and back. Writing builds the whole file in memory
 * before handing it over; reading loads a bounded number of bytes and parses them with a cursor
 * that moves forward only past fields that fit. A single chunk of 3 bytes makes a file of 19: 4
 * for the magic, 4 for the count, 8 for identifier and length, and the data.
 */
#include "StateFile.h"

#include "CoreStateCheck.h"
#include "FileBytes.h"

#include <algorithm>

namespace tolvarhost {

namespace {

constexpr char kMagic[4] = {'T', 'L', 'S', 'T'};
constexpr std::uint32_t kMaxChunks = 64;

void putUint32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

bool getUint32(const std::vector<std::uint8_t>& bytes, std::size_t* at, std::uint32_t* value)
{
    if (*at + 4 > bytes.size())
        return false;
    *value = (std::uint32_t(bytes[*at]) << 24) | (std::uint32_t(bytes[*at + 1]) << 16)
             | (std::uint32_t(bytes[*at + 2]) << 8) | std::uint32_t(bytes[*at + 3]);
    *at += 4;
    return true;
}

} // namespace

bool writeStateFile(const std::string& path, const std::vector<SavedChunk>& chunks, std::string* error)
{
    std::vector<std::uint8_t> bytes(kMagic, kMagic + 4);
    putUint32(bytes, static_cast<std::uint32_t>(chunks.size()));
    for (const SavedChunk& chunk : chunks)
    {
        putUint32(bytes, chunk.id);
        putUint32(bytes, static_cast<std::uint32_t>(chunk.data.size()));
        bytes.insert(bytes.end(), chunk.data.begin(), chunk.data.end());
    }
    return writeFileBytes(path, "state file", bytes.data(), bytes.size(), error);
}

bool readStateFile(const std::string& path, std::vector<SavedChunk>* chunks, std::string* error)
{
    std::vector<std::uint8_t> bytes;
    return readFileBytes(path, "state file", kMaxStateFileBytes, &bytes, error) &&
           parseStateFile(bytes, path, chunks, error);
}

bool parseStateFile(const std::vector<std::uint8_t>& bytes, const std::string& name, std::vector<SavedChunk>* chunks,
                    std::string* error)
{
    *error = name + " is not a state file of this host";
    if (bytes.size() < 8 || !std::equal(kMagic, kMagic + 4, bytes.begin()))
        return false;
    std::size_t at = 4;
    std::uint32_t count = 0;
    if (!getUint32(bytes, &at, &count) || count > kMaxChunks)
        return false;
    // Cleared only once the header is accepted. A failure further on leaves the chunks read so far
    // in the list, so callers must go by the result.
    chunks->clear();
    for (std::uint32_t i = 0; i < count; ++i)
    {
        SavedChunk chunk{};
        std::uint32_t size = 0;
        // The cursor never passes the end, so the subtraction cannot wrap, whereas adding a large
        // size to the cursor could where std::size_t has 32 bits.
        if (!getUint32(bytes, &at, &chunk.id) || !getUint32(bytes, &at, &size) || size > bytes.size() - at)
            return false;
        chunk.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                          bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
        chunks->push_back(std::move(chunk));
    }
    if (at != bytes.size())
    {
        *error = name + " has bytes after its last chunk";
        return false;
    }
    // The general message was set before the checks so that each early return carries it; success
    // has to remove it.
    error->clear();
    return true;
}

} // namespace tolvarhost
