/*
 * Builds a complete PNG in memory and writes it in one go. The picture becomes rows of RGB bytes,
 * these are wrapped in a zlib stream of stored blocks, and that stream becomes the data of the
 * single IDAT chunk between IHDR and IEND. Two checksums guard different layers: Adler-32 covers
 * the raw rows, CRC-32 covers each chunk's type and data.
 */
#include "png_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace tolvar::picture {
namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kBitDepth = 8;
constexpr std::uint8_t kColourRgb = 2;
constexpr std::uint8_t kNoFilter = 0;
constexpr std::size_t kStoredBlockMax = 65535; // a stored block's length is 16 bits
constexpr std::uint8_t kZlibHeader[] = {0x78, 0x01}; // deflate, 32 KiB window, no dictionary
constexpr std::uint32_t kAdlerModulus = 65521;
constexpr std::size_t kAdlerRun = 5552; // the longest run before the sums can overflow 32 bits
constexpr std::uint32_t kCrcPolynomial = 0xEDB88320u;

using Bytes = std::vector<std::uint8_t>;

void putBigEndian(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void putLittleEndian16(Bytes& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

const std::array<std::uint32_t, 256>& crcTable()
{
    // Built on the first call and shared afterwards. Each entry is the effect of one byte on the
    // CRC, worked out bit by bit with the low bit leaving first, which is why crc32 shifts right.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? kCrcPolynomial ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void putChunk(Bytes& out, const char type[4], const Bytes& data)
{
    // The length counts the data alone, while the CRC also covers the type, so typeAt marks where
    // its range starts. An empty chunk such as IEND still takes 12 bytes.
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian(out, crc32(out.data() + typeAt, out.size() - typeAt));
}

// Each row behind its filter byte, red, green and blue.
Bytes scanlines(const Picture& picture)
{
    Bytes raw;
    raw.reserve(static_cast<std::size_t>(picture.height) * (1 + 3 * static_cast<std::size_t>(picture.width)));
    for (int y = 0; y < picture.height; ++y) {
        raw.push_back(kNoFilter);
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t pixel = picture.at(x, y);
            raw.push_back(static_cast<std::uint8_t>(pixel >> 16));
            raw.push_back(static_cast<std::uint8_t>(pixel >> 8));
            raw.push_back(static_cast<std::uint8_t>(pixel));
        }
    }
    return raw;
}

Bytes zlibStored(const Bytes& raw)
{
    Bytes out(std::begin(kZlibHeader), std::end(kZlibHeader));
    std::size_t at = 0;
    // The body runs at least once, so even empty input gets the final block a deflate stream must
    // have. 72120 bytes become blocks of 65535 and 6585, with the final bit on the second only.
    do {
        const std::size_t length = std::min(kStoredBlockMax, raw.size() - at);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0); // BFINAL, and BTYPE 00: stored
        putLittleEndian16(out, static_cast<std::uint32_t>(length));
        putLittleEndian16(out, static_cast<std::uint32_t>(~length & 0xFFFFu));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    // The checksum is taken over the raw bytes, without the block headers, and is big-endian
    // unlike the block lengths.
    putBigEndian(out, adler32(raw.data(), raw.size()));
    return out;
}

} // namespace

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc)
{
    const auto& table = crcTable();
    // Inverting on entry and again on exit lets a caller pass an earlier result as crc and carry
    // on with the next bytes.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler)
{
    std::uint32_t a = adler & 0xFFFFu;
    std::uint32_t b = adler >> 16;
    while (size > 0) {
        // The costly remainder is put off to the end of each run. Both sums start a run below the
        // modulus, which is what keeps a run of this length within 32 bits.
        const std::size_t run = std::min(size, kAdlerRun);
        for (std::size_t i = 0; i < run; ++i) {
            a += data[i];
            b += a;
        }
        a %= kAdlerModulus;
        b %= kAdlerModulus;
        data += run;
        size -= run;
    }
    return (b << 16) | a;
}

bool writePng(const std::string& path, const Picture& picture, std::string* error)
{
    // Checked before the file is opened, so an empty picture neither creates nor truncates
    // anything.
    if (picture.empty()) {
        *error = "there is no picture to write";
        return false;
    }
    Bytes file(std::begin(kSignature), std::end(kSignature));
    Bytes header;
    putBigEndian(header, static_cast<std::uint32_t>(picture.width));
    putBigEndian(header, static_cast<std::uint32_t>(picture.height));
    header.insert(header.end(), {kBitDepth, kColourRgb, 0, 0, 0}); // deflate, adaptive filters, no interlace
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", zlibStored(scanlines(picture)));
    putChunk(file, "IEND", {});

    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        *error = "cannot write " + path;
        return false;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here after
    // fwrite has succeeded. The file is closed even when the write failed.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace tolvar::picture
