// Writes a picture as a PNG file of our own making: 8-bit RGB, the image
// data in stored (uncompressed) deflate blocks. Any PNG reader opens it.
#pragma once

#include "picture.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tolvar::picture {

// False with error set when the file cannot be written.
bool writePng(const std::string& path, const Picture& picture, std::string* error);

// The checksums the format asks for: CRC-32 of each chunk, Adler-32 of the
// zlib stream.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler = 1);

} // namespace tolvar::picture
