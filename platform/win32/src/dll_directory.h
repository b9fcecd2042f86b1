// The process-wide DLL directory of SetDllDirectoryA.
#ifndef TOLVAR_WIN32_DLL_DIRECTORY_H
#define TOLVAR_WIN32_DLL_DIRECTORY_H

#include <string>

namespace tolvar::win32 {

// The directory as it was set (in the caller's spelling); false while none is.
bool currentDllDirectory(std::string& directory);

// What the library search takes from SetDllDirectoryA, read at once.
struct DllSearchSetting {
    std::string directory; // empty: none set
    // While no directory is set and it was not cleared with the empty text.
    bool currentFolderSearched;
};

DllSearchSetting dllSearchSetting();

} // namespace tolvar::win32

#endif
