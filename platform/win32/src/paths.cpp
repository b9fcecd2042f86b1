/*
 * Converts between Windows and POSIX spellings and works out absolute paths, mostly by text alone.
 * Conversion does not normalise, so callers pass the result through normalisePath, absolutePath or
 * joinPath before comparing or opening it. The functions for the current folder, the executable
 * and regular files ask the system instead.
 */
#include "paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <vector>

namespace tolvar::win32 {

namespace {

constexpr char kDriveOfRoot = 'z';

bool hasDrive(const char* path)
{
    // The second character is read only after a letter, so an empty text is not overrun.
    return std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

} // namespace

bool toPosixPath(const char* path, std::string& posix)
{
    posix.clear();
    if (hasDrive(path)) {
        if (std::tolower(static_cast<unsigned char>(path[0])) != kDriveOfRoot)
            return false;
        path += 2;
        // "Z:\opt" becomes "//opt", which normalisePath folds later. "Z:opt" becomes "/opt", as
        // the drive has no current folder of its own.
        posix = "/";
    }
    for (; *path != '\0'; ++path)
        posix += (*path == '\\') ? '/' : *path;
    return true;
}

std::string toWindowsPath(const std::string& posix)
{
    std::string windows = "Z:";
    for (char c : posix)
        windows += (c == '/') ? '\\' : c;
    // An empty text becomes the root, "Z:\".
    if (windows.size() == 2)
        windows += '\\';
    return windows;
}

std::string normalisePath(const std::string& absolutePosix)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= absolutePosix.size()) {
        size_t end = absolutePosix.find('/', start);
        if (end == std::string::npos)
            end = absolutePosix.size();
        std::string part = absolutePosix.substr(start, end - start);
        if (part == "..") {
            // A ".." at the root is dropped: "/a/../../b" gives "/b". Symbolic links are not
            // followed, so the folder before ".." need not exist.
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& part : parts)
        result += "/" + part;
    return result.empty() ? "/" : result;
}

std::string absolutePath(const std::string& posix)
{
    if (!posix.empty() && posix[0] == '/')
        return normalisePath(posix);
    return normalisePath(currentFolder() + "/" + posix);
}

std::string joinPath(const std::string& folder, const std::string& relative)
{
    // The slash between them keeps the second part under the folder even when it begins with a
    // slash.
    return absolutePath(folder + "/" + relative);
}

std::string folderOf(const std::string& posixPath)
{
    size_t slash = posixPath.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : posixPath.substr(0, slash);
}

std::string baseNameOf(const std::string& posixPath)
{
    size_t slash = posixPath.rfind('/');
    return slash == std::string::npos ? posixPath : posixPath.substr(slash + 1);
}

std::string currentFolder()
{
    std::vector<char> buffer(PATH_MAX);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        // ERANGE means only that the buffer is too small; any other failure, such as a deleted
        // folder, answers with the root.
        if (errno != ERANGE)
            return "/";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string executablePath()
{
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return std::string();
        // readlink neither terminates its answer nor reports a cut, so a completely filled buffer
        // counts as cut and is doubled.
        if (static_cast<size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

bool isRegularFile(const std::string& posixPath)
{
    struct stat info;
    // stat follows symbolic links, so a link to a regular file passes and one to a folder does
    // not.
    return stat(posixPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace tolvar::win32
