// The host extension library: graphics ports that wrap a native window.
// The DAE host makes ports; modules ask a port for its native window.
#pragma once

#include "windows.h"
#include "dae_types.h"

#define DAE_HOSTEXT_API extern "C" __attribute__((visibility("default")))

// Null for a null port or one that was disposed.
DAE_HOSTEXT_API HWND HostExtGetNativeWindow(GrafPtr port);
DAE_HOSTEXT_API GrafPtr HostExtNewPort(HWND window);
DAE_HOSTEXT_API void HostExtDisposePort(GrafPtr port);
