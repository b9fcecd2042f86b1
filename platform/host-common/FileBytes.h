// Whole files read in one go, with a ceiling: a folder, an unreadable file
// or one larger than the caller takes is an error message, never an
// exception.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tolvarhost {

// `what` names the file in messages ("state file").
bool readFileBytes(const std::string& path, const std::string& what, std::uint64_t maxBytes,
                   std::vector<std::uint8_t>* bytes, std::string* error);
bool writeFileBytes(const std::string& path, const std::string& what, const std::uint8_t* bytes, std::size_t size,
                    std::string* error);

} // namespace tolvarhost
