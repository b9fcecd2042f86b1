#include "window_classes.h"
#include "window_state.h"

#include <algorithm>

using namespace tolvar::win32;

namespace {

constexpr LONG kDefaultWidth = 100;
constexpr LONG kDefaultHeight = 100;
constexpr LRESULT kCreateRefused = -1;

// CW_USEDEFAULT: a default size for an overlapped window; a child gets
// nothing, as on Windows.
RECT initialPlacement(int x, int y, int width, int height, DWORD style)
{
    if (x == CW_USEDEFAULT)
        x = y = 0;
    if (width == CW_USEDEFAULT) {
        const bool child = (style & WS_CHILD) != 0;
        width = child ? 0 : kDefaultWidth;
        height = child ? 0 : kDefaultHeight;
    }
    width = std::max(width, 0);
    height = std::max(height, 0);
    return RECT{x, y, x + width, y + height};
}

struct Creation {
    DWORD exStyle;
    LPCSTR className;
    LPCSTR windowName;
    DWORD style;
    RECT placement;
    HWND parent;
    HMENU menu;
    HINSTANCE instance;
};

// Enters the window into the tree; its procedure has not run yet.
HWND addWindow(const Creation& creation)
{
    WindowState& state = windowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    WindowClass* windowClass = findWindowClass(state, creation.className, creation.instance);
    if (windowClass == nullptr) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    Window* parent = liveWindow(state, creation.parent != nullptr ? creation.parent : state.desktop);
    if (parent == nullptr || parent->destroying) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    auto window = std::make_unique<Window>();
    window->handle = reinterpret_cast<HWND>(state.nextHandle++);
    window->parent = parent->handle;
    window->classAtom = windowClass->atom;
    window->className = windowClass->name;
    window->text = creation.windowName != nullptr ? creation.windowName : "";
    window->procedure = windowClass->procedure;
    window->style = creation.style;
    window->creationStyle = creation.style;
    window->exStyle = creation.exStyle;
    window->instance = creation.instance;
    window->id = reinterpret_cast<LONG_PTR>(creation.menu);
    window->placement = creation.placement;
    if (creation.style & WS_VISIBLE)
        needWholePaint(*window);
    HWND handle = window->handle;
    parent->children.push_back(handle);
    ++windowClass->liveWindows;
    state.windows.emplace(handle, std::move(window));
    return handle;
}

// Takes a window whose destruction is finished out of the tree.
void removeWindow(HWND handle)
{
    WindowState& state = windowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    auto found = state.windows.find(handle);
    if (found == state.windows.end())
        return;
    Window& window = *found->second;
    auto parent = state.windows.find(window.parent);
    if (parent != state.windows.end()) {
        std::vector<HWND>& siblings = parent->second->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
    }
    for (WindowClass& windowClass : state.classes) {
        if (windowClass.atom == window.classAtom)
            --windowClass.liveWindows;
    }
    state.windows.erase(found);
}

enum class Claim { Claimed, AlreadyDestroying, Refused };

// Claims the window for destruction. A window being destroyed already is
// left to the call that destroys it (a nested call from its own messages).
Claim claimForDestruction(HWND handle)
{
    WindowState& state = windowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    Window* window = changeableWindow(state, handle);
    if (window == nullptr)
        return Claim::Refused;
    if (window->destroying)
        return Claim::AlreadyDestroying;
    window->destroying = true;
    window->style &= ~WS_VISIBLE;
    return Claim::Claimed;
}

// The first child that nobody destroys yet, claimed for destruction.
HWND claimNextChild(HWND parentHandle)
{
    WindowState& state = windowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    auto parent = state.windows.find(parentHandle);
    if (parent == state.windows.end())
        return nullptr;
    for (HWND childHandle : parent->second->children) {
        auto child = state.windows.find(childHandle);
        if (child != state.windows.end() && !child->second->destroying) {
            child->second->destroying = true;
            child->second->style &= ~WS_VISIBLE;
            return childHandle;
        }
    }
    return nullptr;
}

// A window claimed for destruction and its children, claimed in turn.
struct ClaimedTree {
    HWND handle;
    std::vector<ClaimedTree> children;
};

// WM_DESTROY down the tree: the window before its children.
ClaimedTree announceDestruction(HWND handle)
{
    LRESULT ignored;
    sendToWindow(handle, WM_DESTROY, 0, 0, ignored);
    ClaimedTree tree{handle, {}};
    while (HWND child = claimNextChild(handle))
        tree.children.push_back(announceDestruction(child));
    return tree;
}

// WM_NCDESTROY up the tree: every child freed before its parent.
void freeClaimed(const ClaimedTree& tree)
{
    for (const ClaimedTree& child : tree.children)
        freeClaimed(child);
    LRESULT ignored;
    sendToWindow(tree.handle, WM_NCDESTROY, 0, 0, ignored);
    removeWindow(tree.handle);
}

// Windows' order: WM_DESTROY travels down the whole tree before any
// WM_NCDESTROY; a window refused at its creation gets WM_NCDESTROY alone.
void destroyClaimed(HWND handle, bool wasCreated)
{
    freeClaimed(wasCreated ? announceDestruction(handle) : ClaimedTree{handle, {}});
}

bool isLive(HWND handle)
{
    WindowState& state = windowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.windows.count(handle) != 0;
}

} // namespace

extern "C" {

// WM_NCCREATE and WM_CREATE carry a CREATESTRUCTA of the call in lParam. A
// WM_NCCREATE answer of FALSE or a WM_CREATE answer of -1 destroys the window
// and the call answers null.
HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam)
{
    Creation creation{dwExStyle, lpClassName, lpWindowName, dwStyle, initialPlacement(X, Y, nWidth, nHeight, dwStyle),
                      hWndParent, hMenu, hInstance};
    HWND handle = addWindow(creation);
    if (handle == nullptr)
        return nullptr;
    CREATESTRUCTA created{lpParam,  hInstance, hMenu,        hWndParent, nHeight,  nWidth,
                          Y,        X,         static_cast<LONG>(dwStyle), lpWindowName, lpClassName, dwExStyle};
    LPARAM parameter = reinterpret_cast<LPARAM>(&created);
    LRESULT answer = 0;
    if (!sendToWindow(handle, WM_NCCREATE, 0, parameter, answer))
        return nullptr;
    if (answer == FALSE) {
        if (claimForDestruction(handle) == Claim::Claimed)
            destroyClaimed(handle, false);
        return nullptr;
    }
    if (!sendToWindow(handle, WM_CREATE, 0, parameter, answer))
        return nullptr;
    if (answer == kCreateRefused) {
        DestroyWindow(handle);
        return nullptr;
    }
    return isLive(handle) ? handle : nullptr;
}

// A window that is being destroyed already (a procedure calling this from
// inside the destruction) answers TRUE and is finished by the outer call.
BOOL WINAPI DestroyWindow(HWND hWnd)
{
    Claim claim = claimForDestruction(hWnd);
    if (claim == Claim::Refused)
        return FALSE;
    if (claim == Claim::Claimed)
        destroyClaimed(hWnd, true);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd)
{
    return hWnd != nullptr && isLive(hWnd) ? TRUE : FALSE;
}

// The parent of a child window; top-level windows answer null (they have
// no owners here).
HWND WINAPI GetParent(HWND hWnd)
{
    WindowState& state = windowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    Window* window = liveWindow(state, hWnd);
    if (window == nullptr || (window->style & WS_CHILD) == 0)
        return nullptr;
    return window->parent;
}

HWND WINAPI GetDesktopWindow(void)
{
    return windowState().desktop;
}

} // extern "C"
