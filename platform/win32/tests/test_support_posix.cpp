// The loading tests' helpers over the POSIX tree, for the Win32 subset.
#include "test_support.h"

#include <cstdlib>
#include <filesystem>

namespace win32_test {

namespace {

// 1088, which is 64 above the 1,024-byte buffer, so such a path is cut there.
constexpr std::size_t kLongestTestedPath = 1024 + 64;

} // namespace

std::string nativeFormOf(const std::string& path)
{
    // The weak form also accepts a path whose last parts do not exist yet.
    return std::filesystem::weakly_canonical(path).string();
}

std::optional<std::string> searchPathVariable()
{
    const char* path = std::getenv("PATH");
    if (path == nullptr)
        return std::nullopt;
    return std::string(path);
}

void setSearchPathVariable(const std::optional<std::string>& value)
{
    if (value)
        setenv("PATH", value->c_str(), 1);
    else
        unsetenv("PATH");
}

std::string withFolderFirst(const std::string& folder, const std::string& list)
{
    // An empty list gets no colon, since POSIX reads an empty PATH entry as the current folder.
    return list.empty() ? folder : folder + ":" + list;
}

std::size_t longestLoadablePath()
{
    return kLongestTestedPath;
}

} // namespace win32_test
