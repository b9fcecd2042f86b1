// The process-wide DLL directory of SetDllDirectoryA.
#ifndef TOLVAR_WIN32_DLL_DIRECTORY_H
#define TOLVAR_WIN32_DLL_DIRECTORY_H

#include <string>

namespace tolvar::win32 {

// The directory as it was set (in the caller's spelling); false while none is.
bool currentDllDirectory(std::string& directory);

} // namespace tolvar::win32

#endif
