// The loading tests' helpers over the real Win32 API.
#include "test_support.h"

#include "WindowsPath.h"

#include <vector>

namespace win32_test {

std::string nativeFormOf(const std::string& path)
{
    return tolvartesting::windowsPathOf(path);
}

// The loader reads the process's environment block, not the C runtime's
// copy of it.
std::optional<std::string> searchPathVariable()
{
    DWORD size = GetEnvironmentVariableA("PATH", nullptr, 0);
    if (size == 0)
        return std::nullopt;
    std::vector<char> value(size);
    DWORD length = GetEnvironmentVariableA("PATH", value.data(), size);
    return std::string(value.data(), length < size ? length : 0);
}

void setSearchPathVariable(const std::optional<std::string>& value)
{
    SetEnvironmentVariableA("PATH", value ? value->c_str() : nullptr);
}

std::string withFolderFirst(const std::string& folder, const std::string& list)
{
    return list.empty() ? folder : folder + ";" + list;
}

// The terminating zero is part of MAX_PATH.
std::size_t longestLoadablePath()
{
    return MAX_PATH - 1;
}

} // namespace win32_test
