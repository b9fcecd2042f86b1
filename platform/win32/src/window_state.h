// The in-process window tree. Windows are known only by handle: every call
// looks its handle up in the registry of live windows under the mutex, so a
// stale handle is an error and never a dangling pointer. The mutex is never
// held while a window procedure runs, since procedures call back in.
#ifndef TOLVAR_WIN32_WINDOW_STATE_H
#define TOLVAR_WIN32_WINDOW_STATE_H

#include <windows.h>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace tolvar::win32 {

class Surface;

constexpr LONG kDesktopWidth = 1920;
constexpr LONG kDesktopHeight = 1080;
constexpr ATOM kFirstClassAtom = 0xC000; // where Windows starts the atoms of named classes

struct WindowClass {
    std::string name;
    HINSTANCE instance = nullptr;
    WNDPROC procedure = nullptr;
    ATOM atom = 0;
    int liveWindows = 0;
};

struct Window {
    HWND handle = nullptr;
    HWND parent = nullptr; // the desktop for top-level windows
    std::vector<HWND> children; // in creation order
    ATOM classAtom = 0;
    std::string className;
    std::string text;
    WNDPROC procedure = nullptr;
    DWORD style = 0; // WS_VISIBLE in it is the window's visibility
    DWORD creationStyle = 0;
    DWORD exStyle = 0;
    HINSTANCE instance = nullptr;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    RECT placement = {}; // relative to the parent
    bool needsPaint = false;
    RECT updateRect = {}; // what needs painting, in client coordinates
    std::shared_ptr<Surface> surface; // the window's picture, made by its first DC
    bool destroying = false;
    bool isDesktop = false;
};

struct WindowState {
    std::mutex mutex;
    std::vector<WindowClass> classes;
    std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    HWND desktop = nullptr;
    uintptr_t nextHandle = 0;
    ATOM nextAtom = 0;
};

WindowState& windowState();

// Under the mutex: the live window, or null with ERROR_INVALID_WINDOW_HANDLE.
Window* liveWindow(WindowState& state, HWND handle);

// Under the mutex: a live window other than the desktop, whose place and
// looks are fixed; null with the error set.
Window* changeableWindow(WindowState& state, HWND handle);

// Calls the window's procedure without the mutex held. False (and 0) when
// the window is not alive.
bool sendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// The window and each of its ancestors carry WS_VISIBLE. Under the mutex.
bool visibleInTree(WindowState& state, const Window& window);

// The widths of the non-client frame that a window of this style has on each
// side (the caption in top), as AdjustWindowRectEx adds them.
RECT frameOf(DWORD style);

// The client area in client coordinates: the window less its frame. Under
// the mutex.
RECT clientRectOf(const Window& window);
// Under the mutex: the whole client area needs painting.
void needWholePaint(Window& window);

} // namespace tolvar::win32

#endif
