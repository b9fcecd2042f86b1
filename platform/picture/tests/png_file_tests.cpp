// The PNG files we write: their checksums, their structure chunk by chunk,
// and, where libpng is at hand, the pixels a real reader finds in them.
#include "png_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef TOLVAR_HAVE_LIBPNG
#include <png.h>
#endif

using tolvar::picture::adler32;
using tolvar::picture::crc32;
using tolvar::picture::Picture;
using tolvar::picture::writePng;

namespace {

using Bytes = std::vector<std::uint8_t>;

// One text with the checksums expected for it. The low half of the Adler value can be checked by
// hand: the character codes of "123456789" add up to 477, and the starting 1 makes 478, or 0x01DE.
struct ChecksumCase
{
    const char* text;
    std::uint32_t crc;
    std::uint32_t adler;
};

class Checksums : public testing::TestWithParam<ChecksumCase> {};

TEST_P(Checksums, MatchThePublishedValues)
{
    const ChecksumCase& c = GetParam();
    const auto* data = reinterpret_cast<const std::uint8_t*>(c.text);
    EXPECT_EQ(crc32(data, std::strlen(c.text)), c.crc);
    EXPECT_EQ(adler32(data, std::strlen(c.text)), c.adler);
}

INSTANTIATE_TEST_SUITE_P(Texts, Checksums,
                         testing::Values(ChecksumCase{"", 0x00000000u, 0x00000001u},
                                         ChecksumCase{"123456789", 0xCBF43926u, 0x091E01DEu},
                                         ChecksumCase{"Wikipedia", 0xADAAC02Eu, 0x11E60398u}));

TEST(Checksums, AdlerOfALongRunDoesNotOverflow)
{
    // Long enough for 19 runs of the checksum's inner loop, the last one only 64 bytes. With the
    // highest byte value throughout, the second sum would pass 32 bits many times over if it were
    // not reduced between runs.
    const Bytes ones(100000, 0xFF);
    // Sums kept modulo 65521 by hand, one byte at a time.
    std::uint64_t a = 1, b = 0;
    for (std::uint8_t byte : ones) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(adler32(ones.data(), ones.size()), static_cast<std::uint32_t>((b << 16) | a));
    // The CRC of no bytes is the default start value, so passing it on explicitly must change
    // nothing.
    EXPECT_EQ(crc32(ones.data() + 10, 90), crc32(ones.data() + 10, 90, crc32(ones.data(), 0)));
}

// Each component follows a different rule, so swapped components or shifted rows give wrong
// values. The pixel at (11, 37) has red 77, green 185 and blue 48; the masks make larger products
// wrap, as red does from 259 to 3 at x = 37.
Picture gradient(int width, int height)
{
    Picture picture;
    picture.width = width;
    picture.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.pixels.push_back(static_cast<std::uint32_t>(((x * 7) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 |
                                                                ((x + y) & 0xFF)));
    return picture;
}

std::string tempPath(const char* name)
{
    return testing::TempDir() + name;
}

Bytes readFile(const std::string& path)
{
    // Binary mode matters on Windows, where text mode would change the line ends that the
    // signature contains.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t bigEndian(const Bytes& bytes, std::size_t at)
{
    // The checked access throws on a file that is too short, which fails the test instead of
    // reading past the end.
    return static_cast<std::uint32_t>(bytes.at(at)) << 24 | static_cast<std::uint32_t>(bytes.at(at + 1)) << 16 |
           static_cast<std::uint32_t>(bytes.at(at + 2)) << 8 | bytes.at(at + 3);
}

struct Chunk
{
    std::string type;
    Bytes data;
};

// Splits the file into its chunks, checking each one's CRC on the way.
std::vector<Chunk> chunksOf(const Bytes& file)
{
    std::vector<Chunk> chunks;
    // The first chunk follows the 8 signature bytes. Each chunk adds 12 bytes to its data: length,
    // type and CRC.
    std::size_t at = 8;
    while (at + 12 <= file.size()) {
        const std::uint32_t length = bigEndian(file, at);
        Chunk chunk{std::string(file.begin() + at + 4, file.begin() + at + 8),
                    Bytes(file.begin() + at + 8, file.begin() + at + 8 + length)};
        EXPECT_EQ(bigEndian(file, at + 8 + length), crc32(file.data() + at + 4, length + 4)) << chunk.type;
        chunks.push_back(chunk);
        at += 12 + length;
    }
    // Landing exactly on the end shows that no stray or missing bytes follow the last chunk.
    EXPECT_EQ(at, file.size());
    return chunks;
}

// Takes the file apart with its own small reader: first the chunks, then the stored blocks inside
// IDAT, whose contents are joined back into raw rows. One pixel is then looked up by its computed
// offset.
TEST(PngFile, ChunksAndStoredBlocksHoldTheRowsBehindTheirFilterBytes)
{
    const Picture picture = gradient(200, 120); // 72120 bytes of rows: two stored blocks
    const std::string path = tempPath("structure.png");
    std::string error;
    ASSERT_TRUE(writePng(path, picture, &error)) << error;
    const Bytes file = readFile(path);
    const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GE(file.size(), sizeof signature);
    EXPECT_EQ(std::memcmp(file.data(), signature, sizeof signature), 0);

    const std::vector<Chunk> chunks = chunksOf(file);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(bigEndian(chunks[0].data, 0), 200u);
    EXPECT_EQ(bigEndian(chunks[0].data, 4), 120u);
    EXPECT_EQ(chunks[0].data.at(8), 8) << "bit depth";
    EXPECT_EQ(chunks[0].data.at(9), 2) << "RGB";
    EXPECT_EQ(chunks[1].type, "IDAT");
    EXPECT_EQ(chunks[2].type, "IEND");

    const Bytes& zlib = chunks[1].data;
    // The two header bytes read as one big-endian number must divide by 31: 0x7801 is 30721, which
    // is 31 times 991.
    EXPECT_EQ((zlib.at(0) * 256 + zlib.at(1)) % 31, 0) << "zlib header check";
    Bytes raw;
    std::size_t at = 2;
    bool last = false;
    int blocks = 0;
    // Ends at the block whose final bit is set. If none had it, at would run off the data and the
    // checked access would throw.
    while (!last) {
        last = zlib.at(at) & 1;
        EXPECT_EQ(zlib.at(at) >> 1, 0) << "stored";
        const unsigned length = zlib.at(at + 1) | zlib.at(at + 2) << 8;
        const unsigned complement = zlib.at(at + 3) | zlib.at(at + 4) << 8;
        EXPECT_EQ(length ^ 0xFFFFu, complement);
        // Five bytes precede the data of each block: the flag byte, the length and its complement,
        // both little-endian.
        raw.insert(raw.end(), zlib.begin() + at + 5, zlib.begin() + at + 5 + length);
        at += 5 + length;
        ++blocks;
    }
    EXPECT_EQ(blocks, 2);
    // After the last block at stands on the Adler checksum, whose four bytes must be the last of
    // the stream.
    EXPECT_EQ(bigEndian(zlib, at), adler32(raw.data(), raw.size()));
    EXPECT_EQ(at + 4, zlib.size());
    ASSERT_EQ(raw.size(), 120u * (1 + 200 * 3));
    // A row takes 601 bytes, so row 37 starts at 22237 with its filter byte. Pixel 11 follows at
    // 22237 + 1 + 33 = 22271.
    const std::size_t row = 37 * (1 + 200 * 3);
    EXPECT_EQ(raw[row], 0) << "no filter";
    const std::uint32_t pixel = picture.at(11, 37);
    EXPECT_EQ(raw[row + 1 + 11 * 3], (pixel >> 16) & 0xFF);
    EXPECT_EQ(raw[row + 1 + 11 * 3 + 1], (pixel >> 8) & 0xFF);
    EXPECT_EQ(raw[row + 1 + 11 * 3 + 2], pixel & 0xFF);
    std::remove(path.c_str());
}

TEST(PngFile, NothingToWriteOrNowhereToWriteIsAnError)
{
    std::string error;
    EXPECT_FALSE(writePng(tempPath("empty.png"), Picture{}, &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    // Opening a file for writing does not create its folder, so fopen fails here, and the message
    // must name the path.
    const std::string path = tempPath("no-such-folder/picture.png");
    EXPECT_FALSE(writePng(path, gradient(2, 2), &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

#ifdef TOLVAR_HAVE_LIBPNG
TEST(PngFile, LibpngReadsBackEveryPixel)
{
    // The small picture has 20 bytes of rows and fits one stored block; the large one needs two,
    // so a reader must cross a block boundary.
    for (const Picture& picture : {gradient(3, 2), gradient(200, 120)}) {
        const std::string path = tempPath("read-back.png");
        std::string error;
        ASSERT_TRUE(writePng(path, picture, &error)) << error;
        png_image image{};
        // The simplified libpng interface wants a zeroed structure with its version set before the
        // first call.
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
        EXPECT_EQ(image.width, static_cast<png_uint_32>(picture.width));
        EXPECT_EQ(image.height, static_cast<png_uint_32>(picture.height));
        // The format is chosen after the header is read and before the pixels are. It also decides
        // what PNG_IMAGE_SIZE answers, here three bytes a pixel with no alpha.
        image.format = PNG_FORMAT_RGB;
        Bytes pixels(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
        // Mismatches are counted and checked once, as an expectation per pixel could print up to
        // 24000 failures for the large picture.
        int wrong = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const std::size_t i = 3 * (static_cast<std::size_t>(y) * picture.width + x);
                const std::uint32_t read = static_cast<std::uint32_t>(pixels[i]) << 16 |
                                           static_cast<std::uint32_t>(pixels[i + 1]) << 8 | pixels[i + 2];
                wrong += read != picture.at(x, y) ? 1 : 0;
            }
        EXPECT_EQ(wrong, 0) << picture.width << "x" << picture.height;
        std::remove(path.c_str());
    }
}
#endif

} // namespace
