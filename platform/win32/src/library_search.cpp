/*
 * Turns a library name into one file path, trying the cheapest certain answer first: an absolute
 * path, then an object already mapped, then the list of folders. The list is built afresh for each
 * search, so changes to PATH, the DLL directory or the current folder take effect at once.
 */
#include "library_search.h"

#include "dll_directory.h"
#include "loaded_objects.h"
#include "paths.h"

#include <cstdlib>

namespace tolvar::win32 {

namespace {

void addPathFolders(std::vector<std::string>& folders)
{
    const char* path = std::getenv("PATH");
    if (path == nullptr)
        return;
    std::string list = path;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        // Empty entries are skipped: "/a::/b" gives /a and /b.
        if (end > start)
            folders.push_back(list.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace

std::vector<std::string> searchFolders()
{
    std::vector<std::string> folders;
    folders.push_back(folderOf(executablePath()));
    DllSearchSetting setting = dllSearchSetting();
    std::string posixDirectory;
    // A directory that toPosixPath refuses adds nothing, and the current folder is still left out.
    if (!setting.directory.empty()) {
        if (toPosixPath(setting.directory.c_str(), posixDirectory))
            folders.push_back(posixDirectory);
    } else if (setting.currentFolderSearched) {
        folders.push_back(currentFolder());
    }
    addPathFolders(folders);
    return folders;
}

bool findLibraryFile(const char* name, std::string& path)
{
    std::string posix;
    if (!toPosixPath(name, posix) || posix.empty())
        return false;
    if (posix[0] == '/') {
        path = normalisePath(posix);
        return isRegularFile(path);
    }
    LoadedObject loaded;
    if (posix.find('/') == std::string::npos && findLoadedObjectByName(posix.c_str(), loaded)) {
        path = loaded.path;
        return true;
    }
    for (const std::string& folder : searchFolders()) {
        // The output is overwritten for each candidate, so after false it may hold a path that
        // failed.
        path = joinPath(folder, posix);
        if (isRegularFile(path))
            return true;
    }
    return false;
}

} // namespace tolvar::win32
