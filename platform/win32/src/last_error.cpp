#include <windows.h>

namespace {
// Each thread keeps its own code, as on Windows.
thread_local DWORD lastError = ERROR_SUCCESS;
} // namespace

extern "C" {

DWORD WINAPI GetLastError(void)
{
    return lastError;
}

void WINAPI SetLastError(DWORD dwErrCode)
{
    lastError = dwErrCode;
}

} // extern "C"
