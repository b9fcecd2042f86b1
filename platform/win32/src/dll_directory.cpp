#include "dll_directory.h"

#include <windows.h>

#include <cstring>
#include <mutex>

namespace tolvar::win32 {

namespace {

struct DllDirectory {
    std::mutex mutex;
    std::string text; // empty: none set
    bool currentFolderOut = false;
};

DllDirectory& dllDirectory()
{
    static DllDirectory* instance = new DllDirectory;
    return *instance;
}

} // namespace

bool currentDllDirectory(std::string& directory)
{
    DllDirectory& state = dllDirectory();
    std::lock_guard<std::mutex> lock(state.mutex);
    directory = state.text;
    return !directory.empty();
}

DllSearchSetting dllSearchSetting()
{
    DllDirectory& state = dllDirectory();
    std::lock_guard<std::mutex> lock(state.mutex);
    return {state.text, state.text.empty() && !state.currentFolderOut};
}

} // namespace tolvar::win32

using namespace tolvar::win32;

extern "C" {

// Null and the empty text both clear the directory; null brings the current
// folder back into the search, the empty text keeps it out, as Windows
// documents (the AAX module sets the empty text when its core lies beside it).
BOOL WINAPI SetDllDirectoryA(LPCSTR lpPathName)
{
    DllDirectory& state = dllDirectory();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.text = lpPathName != nullptr ? lpPathName : "";
    state.currentFolderOut = lpPathName != nullptr;
    return TRUE;
}

// The length without the zero when it fits; else the size needed with the
// zero, and the buffer is left alone. 0 (and an empty buffer) while none is set.
DWORD WINAPI GetDllDirectoryA(DWORD nBufferLength, LPSTR lpBuffer)
{
    std::string directory;
    bool set = currentDllDirectory(directory);
    if (lpBuffer == nullptr)
        nBufferLength = 0;
    SetLastError(ERROR_SUCCESS);
    if (!set) {
        if (nBufferLength > 0)
            lpBuffer[0] = '\0';
        return 0;
    }
    if (directory.size() >= nBufferLength)
        return static_cast<DWORD>(directory.size() + 1);
    std::memcpy(lpBuffer, directory.c_str(), directory.size() + 1);
    return static_cast<DWORD>(directory.size());
}

} // extern "C"
