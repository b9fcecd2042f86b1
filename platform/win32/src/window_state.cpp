/*
 * Keeps the one registry of windows and the lookups that the window calls share. Its first use
 * builds it with the desktop already inside, the root at which a walk up the parents ends. Lookups
 * and tree walks expect the caller to hold the mutex; sendToWindow takes it itself, so it must be
 * called without it.
 */
#include "window_state.h"

namespace tolvar::win32 {

namespace {

constexpr uintptr_t kDesktopHandle = 0x10010;
constexpr char kDesktopClassName[] = "#32769";

std::unique_ptr<Window> makeDesktop()
{
    auto desktop = std::make_unique<Window>();
    desktop->handle = reinterpret_cast<HWND>(kDesktopHandle);
    desktop->className = kDesktopClassName;
    desktop->procedure = DefWindowProcA;
    desktop->style = WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_POPUP;
    desktop->creationStyle = desktop->style;
    desktop->placement = RECT{0, 0, kDesktopWidth, kDesktopHeight};
    desktop->isDesktop = true;
    return desktop;
}

WindowState* makeState()
{
    // Owned until it is whole: a failed allocation on the way leaks nothing.
    auto state = std::make_unique<WindowState>();
    std::unique_ptr<Window> desktop = makeDesktop();
    state->desktop = desktop->handle;
    state->windows.emplace(desktop->handle, std::move(desktop));
    // The first window created gets 0x10020 and later ones count up by one, clear of the desktop's
    // 0x10010.
    state->nextHandle = kDesktopHandle + 0x10;
    state->nextAtom = kFirstClassAtom;
    return state.release();
}

} // namespace

// Never destroyed: modules unloaded at exit may still destroy their windows.
WindowState& windowState()
{
    // The language runs this initialiser once even when threads race to the first call.
    static WindowState* instance = makeState();
    return *instance;
}

Window* liveWindow(WindowState& state, HWND handle)
{
    auto found = state.windows.find(handle);
    if (found == state.windows.end()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return found->second.get();
}

Window* changeableWindow(WindowState& state, HWND handle)
{
    Window* window = liveWindow(state, handle);
    if (window != nullptr && window->isDesktop) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return window;
}

bool sendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    WNDPROC procedure = nullptr;
    {
        WindowState& state = windowState();
        std::lock_guard<std::mutex> lock(state.mutex);
        Window* target = liveWindow(state, window);
        if (target == nullptr) {
            result = 0;
            return false;
        }
        // Copied out because the window may be removed once the mutex is released; target must not
        // be used after this block.
        procedure = target->procedure;
    }
    result = procedure(window, message, wParam, lParam);
    return true;
}

bool visibleInTree(WindowState& state, const Window& window)
{
    const Window* current = &window;
    while (current != nullptr) {
        if ((current->style & WS_VISIBLE) == 0)
            return false;
        if (current->isDesktop)
            return true;
        auto found = state.windows.find(current->parent);
        // A parent missing from the registry ends the walk, and the window counts as invisible.
        current = found != state.windows.end() ? found->second.get() : nullptr;
    }
    return false;
}

void needWholePaint(Window& window)
{
    window.needsPaint = true;
    // Measured from the present placement and style, so callers change those first: 100 x 100 with
    // WS_CAPTION gives 94 x 75.
    window.updateRect = clientRectOf(window);
}

} // namespace tolvar::win32
