#include "window_state.h"

#include <cstring>

using namespace tolvar::win32;

namespace {

// There is nothing to draw on; every paint cycle hands out this one
// non-null device context.
char fakeDeviceContext;

HDC paintContext()
{
    return reinterpret_cast<HDC>(&fakeDeviceContext);
}

// The whole client area stands for the update region. False for a window
// that is not alive.
bool markForPaint(HWND handle, bool mark)
{
    WindowState& state = windowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    Window* window = liveWindow(state, handle);
    if (window != nullptr && mark)
        window->needsPaint = true;
    return window != nullptr;
}

// Invisible windows are not painted; their paint waits until they show.
bool pendingPaint(HWND handle, bool& found)
{
    WindowState& state = windowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    Window* window = liveWindow(state, handle);
    found = window != nullptr;
    return found && window->needsPaint && visibleInTree(state, *window);
}

void paintNow(HWND handle, bool& found)
{
    if (pendingPaint(handle, found)) {
        LRESULT ignored;
        sendToWindow(handle, WM_PAINT, 0, 0, ignored);
    }
}

} // namespace

extern "C" {

// Sends WM_PAINT when the window (not its children) needs painting.
BOOL WINAPI UpdateWindow(HWND hWnd)
{
    bool found;
    paintNow(hWnd, found);
    return found ? TRUE : FALSE;
}

// RDW_INVALIDATE and RDW_INTERNALPAINT mark the whole window for painting;
// RDW_UPDATENOW then paints it at once. Rectangles and regions are taken
// as the whole window. A null window is the desktop.
BOOL WINAPI RedrawWindow(HWND hWnd, const RECT*, HRGN, UINT flags)
{
    HWND target = hWnd != nullptr ? hWnd : GetDesktopWindow();
    bool found = markForPaint(target, (flags & (RDW_INVALIDATE | RDW_INTERNALPAINT)) != 0);
    if (found && (flags & RDW_UPDATENOW))
        paintNow(target, found);
    return found ? TRUE : FALSE;
}

// A null window means every window on Windows; nothing is painted here
// before someone asks, so that is answered TRUE and changes nothing.
BOOL WINAPI InvalidateRect(HWND hWnd, const RECT*, BOOL)
{
    if (hWnd == nullptr)
        return TRUE;
    return markForPaint(hWnd, true) ? TRUE : FALSE;
}

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint)
{
    if (lpPaint == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    WindowState& state = windowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    Window* window = liveWindow(state, hWnd);
    if (window == nullptr)
        return nullptr;
    window->needsPaint = false;
    std::memset(lpPaint, 0, sizeof *lpPaint);
    lpPaint->hdc = paintContext();
    lpPaint->rcPaint = clientRectOf(*window);
    return lpPaint->hdc;
}

// Always non-zero, as on Windows.
BOOL WINAPI EndPaint(HWND, const PAINTSTRUCT*)
{
    return TRUE;
}

} // extern "C"
