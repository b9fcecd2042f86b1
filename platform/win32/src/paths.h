// Windows paths over the POSIX tree: the drive Z: stands for the root and
// either slash separates folders on input; answers use backslashes.
#ifndef TOLVAR_WIN32_PATHS_H
#define TOLVAR_WIN32_PATHS_H

#include <string>

namespace tolvar::win32 {

// Turns "Z:\opt\x", "z:/opt/x", "\opt\x", "/opt/x" or a relative path into
// its POSIX spelling. False for a drive other than Z:, which names nothing.
bool toPosixPath(const char* path, std::string& posix);

// "/opt/x/a.dll" becomes "Z:\opt\x\a.dll".
std::string toWindowsPath(const std::string& posix);

// Folds "//", "/./" and "/../" of an absolute path, as Windows does before
// it looks at the file system.
std::string normalisePath(const std::string& absolutePosix);

// A relative path taken from the current folder, then normalised.
std::string absolutePath(const std::string& posix);

std::string joinPath(const std::string& folder, const std::string& relative);
std::string folderOf(const std::string& posixPath);
std::string baseNameOf(const std::string& posixPath);
std::string currentFolder();
std::string executablePath();

bool isRegularFile(const std::string& posixPath);

} // namespace tolvar::win32

#endif
