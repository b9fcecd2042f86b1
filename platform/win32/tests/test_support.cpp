#include "test_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace win32_test {

TempFolder::TempFolder()
{
    char pattern[] = "/tmp/win32-tests-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path_ = canonicalPath(pattern);
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string TempFolder::place(const std::string& source, const std::string& relative) const
{
    fs::path target = fs::path(path_) / relative;
    fs::create_directories(target.parent_path());
    fs::copy_file(source, target, fs::copy_options::overwrite_existing);
    return target.string();
}

SearchStateGuard::SearchStateGuard() : folder_(fs::current_path().string())
{
    const char* path = std::getenv("PATH");
    hadPath_ = path != nullptr;
    path_ = hadPath_ ? path : "";
}

SearchStateGuard::~SearchStateGuard()
{
    std::error_code ignored;
    fs::current_path(folder_, ignored);
    if (hadPath_)
        setenv("PATH", path_.c_str(), 1);
    else
        unsetenv("PATH");
    SetDllDirectoryA(nullptr);
}

std::string windowsForm(const std::string& posixPath)
{
    std::string form = "Z:" + posixPath;
    for (char& c : form) {
        if (c == '/')
            c = '\\';
    }
    return form;
}

std::string canonicalPath(const std::string& path)
{
    return fs::weakly_canonical(path).string();
}

bool isMapped(const std::string& posixPath)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.size() >= posixPath.size() &&
            line.compare(line.size() - posixPath.size(), posixPath.size(), posixPath) == 0)
            return true;
    }
    return false;
}

std::string moduleFileName(HMODULE module)
{
    std::vector<char> buffer(8192);
    DWORD length = GetModuleFileNameA(module, buffer.data(), static_cast<DWORD>(buffer.size()));
    return std::string(buffer.data(), length);
}

AnswerFunction answerOf(HMODULE module)
{
    return procAs<AnswerFunction>(GetProcAddress(module, kTestLibAnswerName));
}

} // namespace win32_test
