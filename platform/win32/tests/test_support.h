// Temporary folder trees for the loading tests, and the process state that
// the library search reads (current folder, PATH, DLL directory). Paths are
// the platform's own ("/tmp/..." over the subset, "C:\..." on Windows);
// tolvartesting::windowsPathOf gives the form that the Win32 calls answer.
#ifndef TOLVAR_WIN32_TEST_SUPPORT_H
#define TOLVAR_WIN32_TEST_SUPPORT_H

#include "TempFolder.h"

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

namespace win32_test {

constexpr int kTestLibAnswer = 42;
constexpr char kTestLibAnswerName[] = "win32_testlib_a_answer";
using AnswerFunction = int (*)(void);

// A fresh temporary folder, removed with everything in it at the end.
class TempTree {
public:
    TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& path() const { return path_; }
    // Copies source to path()/relative, making the folders; the full path.
    std::string place(const std::string& source, const std::string& relative) const;

private:
    tolvartesting::TempFolder folder_;
    std::string path_;
};

// Puts the current folder, PATH and the DLL directory back at the end.
class SearchStateGuard {
public:
    SearchStateGuard();
    ~SearchStateGuard();
    SearchStateGuard(const SearchStateGuard&) = delete;
    SearchStateGuard& operator=(const SearchStateGuard&) = delete;

private:
    std::string folder_;
    std::optional<std::string> path_;
};

std::string moduleFileName(HMODULE module);
AnswerFunction answerOf(HMODULE module);

// The rest differs per platform (test_support_posix.cpp, _windows.cpp).

// A path as the platform's own calls take it: a file of the build tree (the
// Windows trees run under Wine, which shows the POSIX tree as drive Z:) or
// of a temporary folder; over POSIX made absolute without links.
std::string nativeFormOf(const std::string& path);

// The PATH variable that the library search reads; nullopt when unset.
std::optional<std::string> searchPathVariable();
void setSearchPathVariable(const std::optional<std::string>& value);
// folder in front of the folders of list, in PATH's own syntax.
std::string withFolderFirst(const std::string& folder, const std::string& list);

// How long the tests' longest library path is: over the subset, which has
// no limit of its own, longer than the modules' 1,024-byte buffers; on
// Windows as long as its ANSI calls take (MAX_PATH with the zero).
std::size_t longestLoadablePath();

// An export as the function type it really has.
template <typename Function>
Function procAs(FARPROC proc)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)(void)>(proc));
}

} // namespace win32_test

#endif
