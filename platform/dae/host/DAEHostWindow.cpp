/*
 * Pairs each native window with a port, under one window class registered for the first live
 * object and unregistered after the last.
 */
#include "DAEHostWindow.h"

#include "WindowFrame.h"

namespace {
constexpr char kHostWindowClass[] = "DAEHostWindowClass";
int gLiveWindows = 0;

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

HINSTANCE HostInstance()
{
    HMODULE module = nullptr;
    // Finds the module by an address inside it, so this works in an executable or a DLL; the
    // reference count stays unchanged, so nothing needs releasing.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&gLiveWindows), &module);
    return module;
}
}  // namespace

DAEHostWindow::DAEHostWindow(int width, int height)
{
    if (gLiveWindows++ == 0) {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = HostWindowProc;
        windowClass.hInstance = HostInstance();
        windowClass.lpszClassName = kHostWindowClass;
        RegisterClassA(&windowClass);
    }
    // CreateWindowExA takes the size with borders and caption, not the client size.
    const tolvartesting::OuterSize outer = tolvartesting::outerSizeFor(WS_OVERLAPPEDWINDOW, width, height);
    fWindow = CreateWindowExA(0, kHostWindowClass, "DAE Host", WS_OVERLAPPEDWINDOW, 0, 0, outer.width, outer.height,
                              nullptr, nullptr, HostInstance(), nullptr);
    fPort = HostExtNewPort(fWindow);
}

DAEHostWindow::~DAEHostWindow()
{
    // The port goes first, so no live port holds a destroyed window.
    HostExtDisposePort(fPort);
    if (fWindow != nullptr)
        DestroyWindow(fWindow);
    // Unregistering fails while a window of the class exists, hence after DestroyWindow.
    if (--gLiveWindows == 0)
        UnregisterClassA(kHostWindowClass, HostInstance());
}
