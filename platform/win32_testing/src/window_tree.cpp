// What the window tree holds, read from the real window manager. Siblings
// are kept in z-order: a new child window goes in below its siblings and a
// new top-level window above them, so creation order is the children's
// z-order from the top and the top-level windows' from the bottom (as long
// as nobody reorders them, which none of our modules or hosts does).
#include <win32_testing.h>

#include <map>
#include <string>
#include <vector>

namespace {

bool isSystemWindow(HWND window)
{
    char className[32] = {};
    GetClassNameA(window, className, static_cast<int>(sizeof className));
    const std::string name = className;
    return name == "IME" || name == "MSCTFIME UI";
}

bool ofThisProcess(HWND window)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId();
}

BOOL CALLBACK collectTopLevel(HWND window, LPARAM list)
{
    if (ofThisProcess(window) && !isSystemWindow(window))
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

BOOL CALLBACK countDescendant(HWND, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

std::vector<HWND> topLevelWindows()
{
    std::vector<HWND> windows;
    EnumWindows(collectTopLevel, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// Texts handed out stay valid while the window lives: one per window.
const char* kept(std::map<HWND, std::string>& texts, HWND window, const std::string& text)
{
    return (texts[window] = text).c_str();
}

} // namespace

extern "C" {

int Win32Testing_WindowCount(void)
{
    int count = 0;
    for (HWND window : topLevelWindows()) {
        ++count;
        EnumChildWindows(window, countDescendant, reinterpret_cast<LPARAM>(&count));
    }
    return count;
}

HWND Win32Testing_GetChild(HWND parent, int index)
{
    if (index < 0) return nullptr;
    const auto at = static_cast<size_t>(index);
    if (parent == nullptr) {
        const std::vector<HWND> windows = topLevelWindows();
        return at < windows.size() ? windows[windows.size() - 1 - at] : nullptr;
    }
    if (!IsWindow(parent)) return nullptr;
    HWND child = GetWindow(parent, GW_CHILD);
    for (size_t i = 0; i < at && child != nullptr; ++i)
        child = GetWindow(child, GW_HWNDNEXT);
    return child;
}

LPCSTR Win32Testing_GetClassName(HWND window)
{
    static thread_local std::map<HWND, std::string> names;
    char name[256] = {};
    if (!IsWindow(window) || GetClassNameA(window, name, static_cast<int>(sizeof name)) == 0) return nullptr;
    return kept(names, window, name);
}

LPCSTR Win32Testing_GetWindowText(HWND window)
{
    static thread_local std::map<HWND, std::string> texts;
    if (!IsWindow(window)) return nullptr;
    char text[1024] = {};
    GetWindowTextA(window, text, static_cast<int>(sizeof text));
    return kept(texts, window, text);
}

DWORD Win32Testing_GetStyle(HWND window)
{
    return IsWindow(window) ? static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) : 0;
}

} // extern "C"
