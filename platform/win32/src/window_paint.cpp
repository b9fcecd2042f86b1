#include "gdi_objects.h"
#include "window_state.h"

#include <algorithm>
#include <cstring>

using namespace tolvar::win32;

namespace {

RECT unionOf(const RECT& a, const RECT& b)
{
    if (isEmpty(a))
        return b;
    if (isEmpty(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Adds the part of area within the client to what needs painting; a null
// area is the whole client. False for a window that is not alive.
bool markForPaint(HWND handle, bool mark, const RECT* area)
{
    WindowState& state = windowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    Window* window = liveWindow(state, handle);
    if (window == nullptr)
        return false;
    if (!mark)
        return true;
    if (area == nullptr) {
        needWholePaint(*window);
        return true;
    }
    const RECT part = intersection(*area, clientRectOf(*window));
    if (!isEmpty(part)) {
        window->needsPaint = true;
        window->updateRect = unionOf(window->updateRect, part);
    }
    return true;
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
    bool found = markForPaint(target, (flags & (RDW_INVALIDATE | RDW_INTERNALPAINT)) != 0, nullptr);
    if (found && (flags & RDW_UPDATENOW))
        paintNow(target, found);
    return found ? TRUE : FALSE;
}

// A null window means every window on Windows; nothing is painted here
// before someone asks, so that is answered TRUE and changes nothing.
BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL)
{
    if (hWnd == nullptr)
        return TRUE;
    return markForPaint(hWnd, true, lpRect) ? TRUE : FALSE;
}

// The bounding box of what needs painting, empty when nothing does.
BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL)
{
    WindowState& state = windowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    Window* window = liveWindow(state, hWnd);
    if (window == nullptr)
        return FALSE;
    const RECT update = window->needsPaint ? window->updateRect : RECT{};
    if (lpRect != nullptr)
        *lpRect = update;
    return isEmpty(update) ? FALSE : TRUE;
}

// The DC draws on the window's own picture; rcPaint is what needed painting.
HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint)
{
    if (lpPaint == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    RECT update{};
    {
        WindowState& state = windowState();
        std::lock_guard<std::mutex> lock(state.mutex);
        Window* window = liveWindow(state, hWnd);
        if (window == nullptr)
            return nullptr;
        if (window->needsPaint)
            update = window->updateRect;
        window->needsPaint = false;
        window->updateRect = RECT{};
    }
    HDC context = openWindowContext(hWnd);
    if (context == nullptr)
        return nullptr;
    std::memset(lpPaint, 0, sizeof *lpPaint);
    lpPaint->hdc = context;
    lpPaint->rcPaint = update;
    return context;
}

// Always non-zero, as on Windows.
BOOL WINAPI EndPaint(HWND, const PAINTSTRUCT* lpPaint)
{
    if (lpPaint != nullptr)
        closeWindowContext(lpPaint->hdc);
    return TRUE;
}

} // extern "C"
