/* Hooks for test hosts: what a desktop would show and what the window tree
 * holds. Not part of the Windows API. The Win32 subset for POSIX implements
 * them inside its own library; in the Windows trees platform/win32_testing
 * implements them over the real API (src/). */
#ifndef TOLVAR_WIN32_TESTING_H
#define TOLVAR_WIN32_TESTING_H

#include <windows.h>

#ifndef WIN32_API
#define WIN32_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Called at the moment a message box would be shown; the box is then
 * answered with what the observer returns (IDOK for 0). A null observer
 * restores the default: the box goes to the standard error stream.
 * Real Win32: a box is modal and waits for its user, so the observer is a
 * hook on the thread that sets it and sees the boxes that thread shows; the type
 * it is given is what the box shows of its type (buttons and icon), and the
 * default without an observer is a box that waits. */
typedef int (*Win32MessageBoxObserver)(void* context, HWND owner, LPCSTR text, LPCSTR caption, UINT type);
WIN32_API void Win32Testing_SetMessageBoxObserver(Win32MessageBoxObserver observer, void* context);

/* The live windows of the tree (the desktop window not counted; real
 * Win32: the process's windows, without the input-method windows that the
 * system gives each thread with a window). */
WIN32_API int Win32Testing_WindowCount(void);
/* The index-th child of a window in creation order, or null. A null window
 * stands for the desktop, whose children are the top-level windows. */
WIN32_API HWND Win32Testing_GetChild(HWND parent, int index);
/* The class name of a live window, or null; valid while the window lives. */
WIN32_API LPCSTR Win32Testing_GetClassName(HWND window);
/* The window's text (its window name), or null. */
WIN32_API LPCSTR Win32Testing_GetWindowText(HWND window);
/* The style given at creation (real Win32: the style now, in which
 * WS_VISIBLE follows ShowWindow). */
WIN32_API DWORD Win32Testing_GetStyle(HWND window);

/* The texts legible on the bitmap a DC draws into (see DrawTextA in
 * windows.h), in the order they were drawn, and the box of each; -1 for a DC
 * that does not exist. A text is valid until the next drawing on that bitmap. */
WIN32_API int Win32Testing_GetTextCount(HDC dc);
WIN32_API LPCSTR Win32Testing_GetText(HDC dc, int index, RECT* box);
/* GDI objects and device contexts alive in the process, stock objects not
 * counted. */
WIN32_API int Win32Testing_GdiObjectCount(void);

#ifdef __cplusplus
}
#endif

#endif
