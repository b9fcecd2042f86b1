// A file's path as Windows programs name it. The Linux trees' Win32 subset
// presents the POSIX tree as drive Z: (as Wine does), so an absolute POSIX
// path such as the build's "/opt/x/a.dll" becomes "Z:\opt\x\a.dll"; a path
// that already has a drive (what Windows itself answers) keeps it.
#pragma once

#include <algorithm>
#include <string>

namespace tolvartesting {

inline bool hasDrive(const std::string& path)
{
    return path.size() >= 2 && path[1] == ':' && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

inline std::string windowsPathOf(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    if (!hasDrive(path) && !path.empty() && path[0] == '\\')
        path = "Z:" + path;
    return path;
}

} // namespace tolvartesting
