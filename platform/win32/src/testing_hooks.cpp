/*
 * Lets tests inspect the window tree by handle. Each hook locks the window state and, except for
 * the total count, resolves the handle through liveWindow, so an unknown handle gives null or 0
 * and leaves the last error alone.
 */
#include <win32_testing.h>

#include "window_state.h"

using namespace tolvar::win32;

extern "C" {

int Win32Testing_WindowCount(void)
{
    WindowState& state = windowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    // One entry is taken off so that the desktop is not counted.
    return static_cast<int>(state.windows.size()) - 1;
}

// A null parent stands for the desktop, whose children are the top-level windows.
HWND Win32Testing_GetChild(HWND parent, int index)
{
    WindowState& state = windowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    Window* window = liveWindow(state, parent != nullptr ? parent : state.desktop);
    // An index equal to the number of children gives null, so a test can walk from 0 until null.
    if (window == nullptr || index < 0 || static_cast<size_t>(index) >= window->children.size())
        return nullptr;
    return window->children[static_cast<size_t>(index)];
}

// The text stays valid while the window lives.
LPCSTR Win32Testing_GetClassName(HWND window)
{
    WindowState& state = windowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    Window* found = liveWindow(state, window);
    return found != nullptr ? found->className.c_str() : nullptr;
}

LPCSTR Win32Testing_GetWindowText(HWND window)
{
    WindowState& state = windowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    Window* found = liveWindow(state, window);
    // The pointer leads into the window's own string, so a change of the text can invalidate it as
    // well as the window's end. A live window without text gives "", not null.
    return found != nullptr ? found->text.c_str() : nullptr;
}

DWORD Win32Testing_GetStyle(HWND window)
{
    WindowState& state = windowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    Window* found = liveWindow(state, window);
    // An answer of 0 can also be the style of a live window.
    return found != nullptr ? found->creationStyle : 0;
}

} // extern "C"
