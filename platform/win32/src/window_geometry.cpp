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
    RECT client = {};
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
    change.client = clientRectOf(window);
    if (flags & SWP_SHOWWINDOW)
        window.style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW)
        window.style &= ~WS_VISIBLE;
    bool exposed = change.resized || (flags & SWP_SHOWWINDOW);
    if (exposed && !(flags & SWP_NOREDRAW))
        needWholePaint(window);
    return change;
}

// What DefWindowProc tells a window about its new place on Windows: the
// size of its client area.
void notifyPlacement(HWND handle, const PlacementChange& change)
{
    LRESULT ignored;
    const RECT& placement = change.placement;
    if (change.resized) {
        LPARAM size = MAKELPARAM(change.client.right, change.client.bottom);
        sendToWindow(handle, WM_SIZE, 0, size, ignored);
    }
    if (change.moved)
        sendToWindow(handle, WM_MOVE, 0, MAKELPARAM(placement.left, placement.top), ignored);
}

RECT clientRect(const WindowState&, const Window& window)
{
    return clientRectOf(window);
}

// Screen coordinates: a child sits in its parent's client area, so each
// ancestor's placement and frame are added up, the desktop at the origin.
RECT screenRect(const WindowState& state, const Window& window)
{
    RECT rect = window.placement;
    for (auto parent = state.windows.find(window.parent); parent != state.windows.end();
         parent = state.windows.find(parent->second->parent)) {
        const RECT& offset = parent->second->placement;
        const RECT frame = frameOf(parent->second->style);
        rect.left += offset.left + frame.left;
        rect.right += offset.left + frame.left;
        rect.top += offset.top + frame.top;
        rect.bottom += offset.top + frame.top;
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

constexpr LONG kCaptionHeight = 19;
constexpr LONG kBorderWidth = 1;
constexpr LONG kDialogFrameWidth = 3;

} // namespace

// The metrics of Wine's default theme: a border of 1, a dialog frame (and a
// caption's, which holds one) of 3, a sizing frame of 3 alone or 4 around a
// border or dialog frame, and a caption of 19 above the client area.
RECT tolvar::win32::frameOf(DWORD style)
{
    LONG edge = 0;
    if (style & WS_DLGFRAME)
        edge = kDialogFrameWidth;
    else if (style & WS_BORDER)
        edge = kBorderWidth;
    if (style & WS_THICKFRAME)
        edge = edge > 0 ? kDialogFrameWidth + 1 : kDialogFrameWidth;
    const LONG caption = (style & WS_CAPTION) == WS_CAPTION ? kCaptionHeight : 0;
    return RECT{edge, edge + caption, edge, edge};
}

RECT tolvar::win32::clientRectOf(const Window& window)
{
    const RECT& placement = window.placement;
    const RECT frame = window.isDesktop ? RECT{} : frameOf(window.style);
    return RECT{0, 0, nonNegative(placement.right - placement.left - frame.left - frame.right),
                nonNegative(placement.bottom - placement.top - frame.top - frame.bottom)};
}

extern "C" {

BOOL WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL, DWORD)
{
    if (lpRect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const RECT frame = frameOf(dwStyle);
    lpRect->left -= frame.left;
    lpRect->top -= frame.top;
    lpRect->right += frame.right;
    lpRect->bottom += frame.bottom;
    return TRUE;
}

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
