// Host windows hold a module's editor in their client area. A framed window
// (caption, border) is larger than its client area, so a host that wants a
// given client size asks AdjustWindowRectEx for the window's size.
#pragma once

#include <windows.h>

namespace tolvartesting {

struct OuterSize
{
    int width;
    int height;
};

inline OuterSize outerSizeFor(DWORD style, int clientWidth, int clientHeight)
{
    RECT rect{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&rect, style, FALSE, 0);
    return OuterSize{static_cast<int>(rect.right - rect.left), static_cast<int>(rect.bottom - rect.top)};
}

// Gives the window the client size asked, wherever it is.
inline BOOL setClientSize(HWND window, int clientWidth, int clientHeight)
{
    const OuterSize outer =
        outerSizeFor(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), clientWidth, clientHeight);
    return SetWindowPos(window, nullptr, 0, 0, outer.width, outer.height, SWP_NOMOVE | SWP_NOZORDER);
}

// Where the window's client area starts on the screen: inside its frame.
inline POINT clientOriginOnScreen(HWND window)
{
    RECT placed{};
    GetWindowRect(window, &placed);
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)));
    return POINT{placed.left - frame.left, placed.top - frame.top};
}

} // namespace tolvartesting
