#include "window_state.h"

using namespace tolvar::win32;

extern "C" {

LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    sendToWindow(hWnd, Msg, wParam, lParam, result);
    return result;
}

// WM_CLOSE destroys the window; WM_PAINT that nobody handled counts as
// painted, as Windows validates it.
LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM, LPARAM)
{
    switch (Msg) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        if (BeginPaint(hWnd, &paint) != nullptr)
            EndPaint(hWnd, &paint);
        return 0;
    }
    default:
        return 0;
    }
}

} // extern "C"
