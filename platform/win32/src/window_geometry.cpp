#include "window_state.h"

#include <algorithm>

using namespace tolvar::win32;

namespace {

// Windows has no client area smaller than nothing.
LONG nonNegative(int extent)
{
    return std::max(extent, 0);
}

struct PlacementChange {
    bool moved = false;
    bool resized = false;
    RECT placement = {};
};

// Under the mutex.
PlacementChange applyPlacement(Window& window, int x, int y, int width, int height, UINT flags)
{
    PlacementChange change;
    RECT& placement = window.placement;
    LONG newWidth = (flags & SWP_NOSIZE) ? placement.right - placement.left : nonNegative(width);
    LONG newHeight = (flags & SWP_NOSIZE) ? placement.bottom - placement.top : nonNegative(height);
    LONG newLeft = (flags & SWP_NOMOVE) ? placement.left : x;
    LONG newTop = (flags & SWP_NOMOVE) ? placement.top : y;
    change.moved = newLeft != placement.left || newTop != placement.top;
    change.resized = newWidth != placement.right - placement.left || newHeight != placement.bottom - placement.top;
    placement = RECT{newLeft, newTop, newLeft + newWidth, newTop + newHeight};
    change.placement = placement;
    if (flags & SWP_SHOWWINDOW)
        window.style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW)
        window.style &= ~WS_VISIBLE;
    bool exposed = change.resized || (flags & SWP_SHOWWINDOW);
    if (exposed && !(flags & SWP_NOREDRAW))
        needWholePaint(window);
    return change;
}

// What DefWindowProc tells a window about its new place on Windows.
void notifyPlacement(HWND handle, const PlacementChange& change)
{
    LRESULT ignored;
    const RECT& placement = change.placement;
    if (change.resized) {
        LPARAM size = MAKELPARAM(placement.right - placement.left, placement.bottom - placement.top);
        sendToWindow(handle, WM_SIZE, 0, size, ignored);
    }
    if (change.moved)
        sendToWindow(handle, WM_MOVE, 0, MAKELPARAM(placement.left, placement.top), ignored);
}

// There is no frame: the client area is the whole window.
RECT clientRect(const WindowState&, const Window& window)
{
    const RECT& placement = window.placement;
    return RECT{0, 0, placement.right - placement.left, placement.bottom - placement.top};
}

// Screen coordinates: the placements of the ancestors added up, the desktop
// at the origin.
RECT screenRect(const WindowState& state, const Window& window)
{
    RECT rect = window.placement;
    for (auto parent = state.windows.find(window.parent); parent != state.windows.end();
         parent = state.windows.find(parent->second->parent)) {
        const RECT& offset = parent->second->placement;
        rect.left += offset.left;
        rect.right += offset.left;
        rect.top += offset.top;
        rect.bottom += offset.top;
        if (parent->second->isDesktop)
            break;
    }
    return rect;
}

// The rectangle that `compute` gives for a live window, under the mutex.
BOOL answerRect(HWND handle, LPRECT rect, RECT (*compute)(const WindowState&, const Window&))
{
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WindowState& state = windowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    Window* window = liveWindow(state, handle);
    if (window == nullptr)
        return FALSE;
    *rect = compute(state, *window);
    return TRUE;
}

} // namespace

extern "C" {

// The Z order is not kept: hWndInsertAfter is ignored.
BOOL WINAPI SetWindowPos(HWND hWnd, HWND, int X, int Y, int cx, int cy, UINT uFlags)
{
    PlacementChange change;
    {
        WindowState& state = windowState();
        std::lock_guard<std::mutex> lock(state.mutex);
        Window* window = changeableWindow(state, hWnd);
        if (window == nullptr)
            return FALSE;
        change = applyPlacement(*window, X, Y, cx, cy, uFlags);
    }
    notifyPlacement(hWnd, change);
    return TRUE;
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW);
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight, flags);
}

// Answers whether the window was visible before. Every command but SW_HIDE
// shows it; a window that becomes visible needs painting.
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow)
{
    bool wasVisible;
    bool show = nCmdShow != SW_HIDE;
    {
        WindowState& state = windowState();
        std::lock_guard<std::mutex> lock(state.mutex);
        Window* window = liveWindow(state, hWnd);
        if (window == nullptr)
            return FALSE;
        wasVisible = (window->style & WS_VISIBLE) != 0;
        if (window->isDesktop)
            return TRUE;
        if (show) {
            window->style |= WS_VISIBLE;
            if (!wasVisible)
                needWholePaint(*window);
        } else {
            window->style &= ~WS_VISIBLE;
        }
    }
    if (show != wasVisible) {
        LRESULT ignored;
        sendToWindow(hWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0, ignored);
    }
    return wasVisible ? TRUE : FALSE;
}

// Windows' rule: visible only when every ancestor is visible too.
BOOL WINAPI IsWindowVisible(HWND hWnd)
{
    WindowState& state = windowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    Window* window = liveWindow(state, hWnd);
    return window != nullptr && visibleInTree(state, *window) ? TRUE : FALSE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect)
{
    return answerRect(hWnd, lpRect, clientRect);
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    return answerRect(hWnd, lpRect, screenRect);
}

} // extern "C"
