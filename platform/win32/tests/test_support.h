// Temporary folder trees for the loading tests, and the process state that
// the library search reads (current folder, PATH, DLL directory).
#ifndef TOLVAR_WIN32_TEST_SUPPORT_H
#define TOLVAR_WIN32_TEST_SUPPORT_H

#include <windows.h>

#include <string>

namespace win32_test {

constexpr int kTestLibAnswer = 42;
constexpr char kTestLibAnswerName[] = "win32_testlib_a_answer";
using AnswerFunction = int (*)(void);

// A fresh folder under /tmp, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // Copies source to path()/relative, making the folders; the full path.
    std::string place(const std::string& source, const std::string& relative) const;

private:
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
    std::string path_;
    bool hadPath_;
};

// "/a/b" as Windows shows it: "Z:\a\b".
std::string windowsForm(const std::string& posixPath);
std::string canonicalPath(const std::string& path);
bool isMapped(const std::string& posixPath);
std::string moduleFileName(HMODULE module);
AnswerFunction answerOf(HMODULE module);

// An export as the function type it really has.
template <typename Function>
Function procAs(FARPROC proc)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)(void)>(proc));
}

} // namespace win32_test

#endif
