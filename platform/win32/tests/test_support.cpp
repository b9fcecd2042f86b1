/*
 * Holds the helpers that work alike on both platforms; path forms and PATH access come from the
 * per-platform functions. TempTree fixes its root in native form once, and libraries are copied
 * beneath it. SearchStateGuard records the search state when built and restores it when destroyed.
 */
#include "test_support.h"

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace win32_test {

TempTree::TempTree() : folder_("win32-tests")
{
    if (folder_.path().empty())
        throw std::runtime_error("no temporary folder could be made");
    path_ = nativeFormOf(folder_.path().string());
}

std::string TempTree::place(const std::string& source, const std::string& relative) const
{
    fs::path target = fs::path(path_) / relative;
    fs::create_directories(target.parent_path());
    fs::copy_file(source, target, fs::copy_options::overwrite_existing);
    return nativeFormOf(target.string());
}

SearchStateGuard::SearchStateGuard() : folder_(fs::current_path().string()), path_(searchPathVariable()) {}

SearchStateGuard::~SearchStateGuard()
{
    // The error_code overload keeps a failed folder change from throwing out of the destructor.
    std::error_code ignored;
    fs::current_path(folder_, ignored);
    setSearchPathVariable(path_);
    SetDllDirectoryA(nullptr);
}

std::string moduleFileName(HMODULE module)
{
    std::vector<char> buffer(8192);
    DWORD length = GetModuleFileNameA(module, buffer.data(), static_cast<DWORD>(buffer.size()));
    // A failed call answers 0, which gives an empty string.
    return std::string(buffer.data(), length);
}

AnswerFunction answerOf(HMODULE module)
{
    return procAs<AnswerFunction>(GetProcAddress(module, kTestLibAnswerName));
}

} // namespace win32_test
