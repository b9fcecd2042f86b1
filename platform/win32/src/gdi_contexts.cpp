/*
 * Hands out and takes back device contexts, and keeps the settings a context carries between
 * calls, such as text colour, background mode and current position. A window's context shares that
 * window's surface, while a memory context starts on the default bitmap. Both kinds are registered
 * through addContext, and each has its own closing call that refuses the other kind. Handles are
 * looked up under the GDI mutex on every call, so no pointer to a context outlives its lock.
 */
#include "gdi_objects.h"
#include "window_state.h"

#include <algorithm>

using namespace tolvar::win32;

namespace {

// A window larger than this still paints, into a picture cut to this size.
constexpr LONG kLargestPicture = 4096;

// Takes the GDI mutex itself, so a caller must not already hold it. The defaults are selected
// before the context moves into the map, so the stored copy already owns its selections.
HDC addContext(DeviceContext context, bool memory)
{
    GdiState& state = gdiState();
    std::lock_guard<std::mutex> lock(state.mutex);
    HDC handle = reinterpret_cast<HDC>(newHandle(state));
    selectDefaults(state, context, memory);
    state.contexts.emplace(handle, std::move(context));
    return handle;
}

} // namespace

namespace tolvar::win32 {

HDC openWindowContext(HWND window)
{
    DeviceContext context;
    {
        WindowState& state = windowState();
        std::lock_guard<std::mutex> lock(state.mutex);
        Window* found = liveWindow(state, window);
        if (found == nullptr)
            return nullptr;
        const RECT client = clientRectOf(*found);
        // A client area 5000 wide and 300 high gets a 4096 by 300 picture.
        const LONG width = std::min(client.right, kLargestPicture);
        const LONG height = std::min(client.bottom, kLargestPicture);
        // A size change replaces the surface instead of resizing it. Contexts opened earlier keep
        // the old one alive through their shared pointer and go on drawing there, unseen by the
        // window.
        if (found->surface == nullptr || found->surface->width() != width || found->surface->height() != height)
            found->surface = std::make_shared<Surface>(width, height);
        context.surface = found->surface;
    }
    context.window = window;
    return addContext(std::move(context), false);
}

bool closeWindowContext(HDC handle)
{
    GdiState& state = gdiState();
    std::lock_guard<std::mutex> lock(state.mutex);
    DeviceContext* context = findContext(state, handle);
    if (context == nullptr || context->window == nullptr)
        return false;
    // Must come before the erase: it lowers the selection counts, and DeleteObject refuses an
    // object whose count is above zero.
    releaseSelections(state, *context);
    state.contexts.erase(handle);
    return true;
}

} // namespace tolvar::win32

extern "C" {

// A null window is the desktop.
HDC WINAPI GetDC(HWND hWnd)
{
    return openWindowContext(hWnd != nullptr ? hWnd : GetDesktopWindow());
}

// The window argument is ignored, since the DC handle alone finds the context.
int WINAPI ReleaseDC(HWND, HDC hDC)
{
    return closeWindowContext(hDC) ? 1 : 0;
}

// Starts with the 1x1 default bitmap selected. A null DC stands for the
// screen.
HDC WINAPI CreateCompatibleDC(HDC hdc)
{
    if (hdc != nullptr) {
        GdiState& state = gdiState();
        // Held for this check only, because addContext locks the same non-recursive mutex and
        // would deadlock.
        std::lock_guard<std::mutex> lock(state.mutex);
        if (findContext(state, hdc) == nullptr)
            return nullptr;
    }
    return addContext(DeviceContext{}, true);
}

// Memory DCs only: a window's DC goes back with ReleaseDC or EndPaint.
BOOL WINAPI DeleteDC(HDC hdc)
{
    GdiState& state = gdiState();
    std::lock_guard<std::mutex> lock(state.mutex);
    DeviceContext* context = findContext(state, hdc);
    if (context == nullptr || context->window != nullptr)
        return FALSE;
    releaseSelections(state, *context);
    state.contexts.erase(hdc);
    return TRUE;
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color)
{
    constexpr COLORREF kInvalidColour = 0xFFFFFFFF;
    GdiState& state = gdiState();
    std::lock_guard<std::mutex> lock(state.mutex);
    DeviceContext* context = findContext(state, hdc);
    if (context == nullptr)
        return kInvalidColour;
    const COLORREF previous = context->textColour;
    context->textColour = color;
    return previous;
}

int WINAPI SetBkMode(HDC hdc, int mode)
{
    GdiState& state = gdiState();
    std::lock_guard<std::mutex> lock(state.mutex);
    DeviceContext* context = findContext(state, hdc);
    // An unknown DC ends up with ERROR_INVALID_PARAMETER too, replacing the error findContext set.
    if (context == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int previous = context->backMode;
    context->backMode = mode;
    return previous;
}

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    GdiState& state = gdiState();
    std::lock_guard<std::mutex> lock(state.mutex);
    DeviceContext* context = findContext(state, hdc);
    if (context == nullptr)
        return FALSE;
    if (lppt != nullptr)
        *lppt = context->position;
    context->position = POINT{x, y};
    return TRUE;
}

} // extern "C"
