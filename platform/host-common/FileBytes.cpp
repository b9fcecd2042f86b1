/*
 * Reads a whole file into memory or writes a buffer out as one, and reports failure as false with
 * a message that names the path. readFileBytes checks existence, type and size before it
 * allocates, so the caller's ceiling also bounds the buffer.
 */
#include "FileBytes.h"

#include <filesystem>
#include <fstream>

namespace tolvarhost {

bool readFileBytes(const std::string& path, const std::string& what, std::uint64_t maxBytes,
                   std::vector<std::uint8_t>* bytes, std::string* error)
{
    namespace fs = std::filesystem;
    // With an error_code argument, status and file_size report failure here instead of throwing.
    std::error_code failure;
    const fs::file_status status = fs::status(path, failure);
    if (failure || status.type() == fs::file_type::not_found)
    {
        *error = "cannot read the " + what + " " + path + ": no such file";
        return false;
    }
    if (status.type() == fs::file_type::directory)
    {
        *error = path + " is a folder, not a " + what;
        return false;
    }
    // A pipe or device has no fixed size to hold against maxBytes.
    if (status.type() != fs::file_type::regular)
    {
        *error = path + " is not a regular file, not a " + what;
        return false;
    }
    const std::uintmax_t size = fs::file_size(path, failure);
    if (failure)
    {
        *error = "cannot read the " + what + " " + path;
        return false;
    }
    if (size > maxBytes)
    {
        *error = path + " holds " + std::to_string(size) + " bytes, more than a " + what + " can (at most " +
                 std::to_string(maxBytes) + ")";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    bytes->assign(static_cast<std::size_t>(size), 0);
    // read fails when fewer than size bytes arrive, so a file that shrank after the size check is
    // an error. An empty file succeeds with an empty vector.
    if (!in || !in.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(size)))
    {
        *error = "cannot read the " + what + " " + path;
        return false;
    }
    return true;
}

bool writeFileBytes(const std::string& path, const std::string& what, const std::uint8_t* bytes, std::size_t size,
                    std::string* error)
{
    std::ofstream out(path, std::ios::binary);
    if (out)
        out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    // Buffered bytes may be written only on close, so closing before the last test lets a late
    // write error show.
    if (out)
        out.close();
    if (!out)
    {
        *error = "cannot write the " + what + " " + path;
        return false;
    }
    return true;
}

} // namespace tolvarhost
