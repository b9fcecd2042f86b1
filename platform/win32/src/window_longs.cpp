#include "window_state.h"

using namespace tolvar::win32;

namespace {

// The value of the field an index names, widened to a pointer-sized value;
// valid is false for an index that names none (no extra window bytes here).
struct Field {
    LONG_PTR value;
    bool valid;
};

Field readField(const Window& window, int index)
{
    switch (index) {
    case GWLP_WNDPROC: return {reinterpret_cast<LONG_PTR>(window.procedure), true};
    case GWLP_HINSTANCE: return {reinterpret_cast<LONG_PTR>(window.instance), true};
    case GWL_ID: return {window.id, true};
    case GWL_STYLE: return {static_cast<LONG_PTR>(window.style), true};
    case GWL_EXSTYLE: return {static_cast<LONG_PTR>(window.exStyle), true};
    case GWLP_USERDATA: return {window.userData, true};
    default: return {0, false};
    }
}

void writeField(Window& window, int index, LONG_PTR value)
{
    switch (index) {
    case GWLP_WNDPROC: window.procedure = reinterpret_cast<WNDPROC>(value); break;
    case GWLP_HINSTANCE: window.instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWL_ID: window.id = value; break;
    case GWL_STYLE: window.style = static_cast<DWORD>(value); break;
    case GWL_EXSTYLE: window.exStyle = static_cast<DWORD>(value); break;
    case GWLP_USERDATA: window.userData = value; break;
    default: break;
    }
}

// A 64-bit Windows keeps the pointers out of reach of the 32-bit forms.
bool fitsLongForm(int index)
{
    bool pointerIndex = index == GWLP_WNDPROC || index == GWLP_HINSTANCE;
    return sizeof(LONG_PTR) == sizeof(LONG) || !pointerIndex;
}

} // namespace

extern "C" {

LONG_PTR WINAPI GetWindowLongPtrA(HWND hWnd, int nIndex)
{
    WindowState& state = windowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    Window* window = liveWindow(state, hWnd);
    if (window == nullptr)
        return 0;
    Field field = readField(*window, nIndex);
    if (!field.valid)
        SetLastError(ERROR_INVALID_INDEX);
    return field.value;
}

// Answers the previous value. A null procedure is refused: the window
// would have nothing to answer its messages with.
LONG_PTR WINAPI SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    WindowState& state = windowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    Window* window = changeableWindow(state, hWnd);
    if (window == nullptr)
        return 0;
    Field previous = readField(*window, nIndex);
    if (!previous.valid) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    if (nIndex == GWLP_WNDPROC && dwNewLong == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    writeField(*window, nIndex, dwNewLong);
    return previous.value;
}

// The 32-bit forms keep 32 bits: a value is stored sign-extended and read
// back cut to 32 bits.
LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex)
{
    if (!fitsLongForm(nIndex)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return static_cast<LONG>(GetWindowLongPtrA(hWnd, nIndex));
}

LONG WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong)
{
    if (!fitsLongForm(nIndex)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return static_cast<LONG>(SetWindowLongPtrA(hWnd, nIndex, dwNewLong));
}

} // extern "C"
