/*
 * Registers, finds and removes window classes in a list shared under the window state's mutex. A
 * class is identified by its instance together with either its name, ignoring case, or its atom.
 * Registration checks for a duplicate and picks an atom under the same lock as the insertion, so
 * two threads cannot both register one name.
 */
#include "window_classes.h"

#include <strings.h>

using namespace tolvar::win32;

namespace {

constexpr uintptr_t kFirstNamePointer = 0x10000; // below: an atom (MAKEINTATOM)

bool isAtom(LPCSTR nameOrAtom)
{
    // Null also counts as an atom here, so callers rule it out first where it matters.
    return reinterpret_cast<uintptr_t>(nameOrAtom) < kFirstNamePointer;
}

bool denotes(const WindowClass& windowClass, LPCSTR nameOrAtom)
{
    // The atom test comes first because an atom is not a readable address and would crash
    // strcasecmp.
    if (isAtom(nameOrAtom))
        return windowClass.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(nameOrAtom));
    return strcasecmp(windowClass.name.c_str(), nameOrAtom) == 0;
}

bool atomInUse(const WindowState& state, ATOM atom)
{
    for (const WindowClass& windowClass : state.classes) {
        if (windowClass.atom == atom)
            return true;
    }
    return false;
}

ATOM nextFreeAtom(WindowState& state)
{
    // One try for each value from kFirstClassAtom to 0xFFFF, both included, so the search ends
    // even when all are taken.
    for (unsigned tries = 0; tries <= 0xFFFFu - kFirstClassAtom; ++tries) {
        ATOM atom = state.nextAtom;
        // The counter moves on before the test and wraps after 0xFFFF, so a freed atom is not
        // handed out again until the counter comes round to it.
        state.nextAtom = atom == 0xFFFF ? kFirstClassAtom : static_cast<ATOM>(atom + 1);
        if (!atomInUse(state, atom))
            return atom;
    }
    return 0;
}

} // namespace

namespace tolvar::win32 {

// The caller must hold the state's mutex. The pointer leads into the class list, so adding or
// erasing a class can invalidate it.
WindowClass* findWindowClass(WindowState& state, LPCSTR nameOrAtom, HINSTANCE instance)
{
    if (nameOrAtom == nullptr)
        return nullptr;
    for (WindowClass& windowClass : state.classes) {
        if (windowClass.instance == instance && denotes(windowClass, nameOrAtom))
            return &windowClass;
    }
    return nullptr;
}

} // namespace tolvar::win32

extern "C" {

ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass)
{
    // The order matters: the first character is read only once null and atom values are ruled out.
    if (lpWndClass == nullptr || lpWndClass->lpszClassName == nullptr || isAtom(lpWndClass->lpszClassName) ||
        lpWndClass->lpszClassName[0] == '\0' || lpWndClass->lpfnWndProc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WindowState& state = windowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    // The same name under another instance is no duplicate.
    if (findWindowClass(state, lpWndClass->lpszClassName, lpWndClass->hInstance) != nullptr) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    ATOM atom = nextFreeAtom(state);
    if (atom == 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    WindowClass windowClass;
    windowClass.name = lpWndClass->lpszClassName;
    windowClass.instance = lpWndClass->hInstance;
    windowClass.procedure = lpWndClass->lpfnWndProc;
    windowClass.atom = atom;
    state.classes.push_back(windowClass);
    return atom;
}

BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance)
{
    WindowState& state = windowState();
    std::lock_guard<std::mutex> lock(state.mutex);
    WindowClass* windowClass = findWindowClass(state, lpClassName, hInstance);
    if (windowClass == nullptr) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // Windows still count on their class, so it stays until the last of them is gone.
    if (windowClass->liveWindows > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    // The pointer's distance from the start of the list is the index to erase; later classes move
    // down one place.
    state.classes.erase(state.classes.begin() + (windowClass - state.classes.data()));
    return TRUE;
}

} // extern "C"
