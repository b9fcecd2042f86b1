/* The subset of the Windows API that the modules, the effect libraries and
 * the hosts call, over POSIX. Windows paths are presented over the POSIX tree
 * with the drive Z: standing for / and backslashes as separators. One shared
 * library per architecture implements it, loaded once per process, so every
 * module in a host sees one window tree and one DLL directory. */
#ifndef TOLVAR_WINDOWS_H
#define TOLVAR_WINDOWS_H

#include <stddef.h>
#include <stdint.h>

#if defined(__i386__)
#define WINAPI __attribute__((stdcall))
#else
#define WINAPI
#endif
#define CALLBACK WINAPI
#define APIENTRY WINAPI

#define WIN32_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t UINT;
typedef uint16_t ATOM;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef char CHAR;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef void* LPVOID;
typedef DWORD* LPDWORD;

typedef struct HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef struct HWND__* HWND;
typedef struct HMENU__* HMENU;
typedef struct HICON__* HICON;
typedef struct HCURSOR__* HCURSOR;
typedef struct HBRUSH__* HBRUSH;
typedef struct HDC__* HDC;
typedef struct HRGN__* HRGN;

typedef INT_PTR(WINAPI* FARPROC)(void);
typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#define MAX_PATH 260

typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *LPRECT;

typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT;

typedef struct tagPAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
} PAINTSTRUCT, *LPPAINTSTRUCT;

typedef struct tagCREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCTA, *LPCREATESTRUCTA;

typedef struct tagWNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
} WNDCLASSA;

/* Error codes, as Windows numbers them. */
#define ERROR_SUCCESS 0
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_INVALID_PARAMETER 87
#define ERROR_INSUFFICIENT_BUFFER 122
#define ERROR_MOD_NOT_FOUND 126
#define ERROR_PROC_NOT_FOUND 127
#define ERROR_BAD_EXE_FORMAT 193
#define ERROR_INVALID_WINDOW_HANDLE 1400
#define ERROR_CANNOT_FIND_WND_CLASS 1407
#define ERROR_CLASS_ALREADY_EXISTS 1410
#define ERROR_CLASS_DOES_NOT_EXIST 1411
#define ERROR_CLASS_HAS_WINDOWS 1412
#define ERROR_INVALID_INDEX 1413

/* GetModuleHandleExA */
#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004

/* MessageBoxA */
#define MB_OK 0x00000000
#define MB_OKCANCEL 0x00000001
#define MB_ICONERROR 0x00000010
#define IDOK 1
#define IDCANCEL 2

/* Window styles */
#define WS_OVERLAPPED 0x00000000L
#define WS_DLGFRAME 0x00400000L
#define WS_BORDER 0x00800000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_THICKFRAME 0x00040000L
#define WS_SYSMENU 0x00080000L
#define WS_CAPTION 0x00C00000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_VISIBLE 0x10000000L
#define WS_CHILD 0x40000000L
#define WS_POPUP 0x80000000L
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define CW_USEDEFAULT ((int)0x80000000)

/* Window messages */
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_SHOWWINDOW 0x0018
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_MOUSEWHEEL 0x020A
#define WM_USER 0x0400

#define MAKELPARAM(low, high) ((LPARAM)(DWORD)(((WORD)(low)) | (((DWORD)(WORD)(high)) << 16)))
#define MAKEWPARAM(low, high) ((WPARAM)(DWORD)(((WORD)(low)) | (((DWORD)(WORD)(high)) << 16)))
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define GET_WHEEL_DELTA_WPARAM(wp) ((short)HIWORD(wp))
#define WHEEL_DELTA 120

/* SetWindowPos */
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080

/* ShowWindow */
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5

/* RedrawWindow */
#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_UPDATENOW 0x0100

/* Get/SetWindowLongA, and the pointer-sized Get/SetWindowLongPtrA. As in
 * the real header, the 64-bit API has no 32-bit indexes for what holds a
 * pointer. */
#if !defined(__x86_64__)
#define GWL_WNDPROC (-4)
#define GWL_HINSTANCE (-6)
#define GWL_USERDATA (-21)
#endif
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_ID (-12)
#define GWLP_USERDATA (-21)

/* Libraries and modules. A module handle is the base address of the loaded
 * object, so the executable and libraries linked at start-up have one too.
 * LoadLibraryA searches a relative or bare name in the executable's folder,
 * the DLL directory, the current folder (only while no DLL directory is set)
 * and PATH. Errors: 87 for a null name; 126 when no file is found or a
 * library fails to load for want of a dependency or symbol; 193 for a file
 * that is no library of this architecture. An unknown module handle is 126
 * for FreeLibrary, GetProcAddress and GetModuleFileNameA; modules that
 * LoadLibraryA did not load are never counted or unloaded. Ordinals are not
 * exported here: GetProcAddress answers them with 127. SetDllDirectoryA with
 * null or "" clears the DLL directory, bringing the current folder back. */
WIN32_API HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName);
WIN32_API BOOL WINAPI FreeLibrary(HMODULE hLibModule);
WIN32_API FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
WIN32_API BOOL WINAPI GetModuleHandleExA(DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule);
WIN32_API DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
WIN32_API BOOL WINAPI SetDllDirectoryA(LPCSTR lpPathName);
WIN32_API DWORD WINAPI GetDllDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);

/* Errors */
WIN32_API DWORD WINAPI GetLastError(void);
WIN32_API void WINAPI SetLastError(DWORD dwErrCode);

/* Message boxes: no desktop here; the box goes to the standard error stream
 * and is answered IDOK. */
WIN32_API int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);

/* Windows: one in-process tree; procedures run on the calling thread.
 * WM_NCCREATE and WM_CREATE carry a CREATESTRUCTA in lParam. CW_USEDEFAULT
 * gives 0,0 and 100x100 (a child: 0,0 and no size). A window with a
 * caption, border or frame style has a non-client frame of the widths that
 * AdjustWindowRectEx adds (Wine's
 * default metrics); its client area, the origin of its children and its
 * paint rectangle lie inside the frame, and WM_SIZE gives the client size.
 * The desktop is 1920x1080 at 0,0 and
 * cannot be moved or destroyed (ERROR_ACCESS_DENIED). SetWindowPos and
 * MoveWindow send WM_SIZE and WM_MOVE when those change, ShowWindow sends
 * WM_SHOWWINDOW when the visibility changes. IsWindowVisible needs every
 * ancestor visible. Painting: a window needs it once shown, resized,
 * invalidated or redrawn with RDW_INVALIDATE or RDW_INTERNALPAINT; WM_PAINT
 * is sent only by UpdateWindow or RedrawWindow with RDW_UPDATENOW, to that
 * window alone and only while it is visible. BeginPaint (or DefWindowProcA
 * on WM_PAINT) clears the need. */
WIN32_API ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass);
WIN32_API BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance);
WIN32_API HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                                      int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                                      HINSTANCE hInstance, LPVOID lpParam);
WIN32_API BOOL WINAPI DestroyWindow(HWND hWnd);
WIN32_API BOOL WINAPI IsWindow(HWND hWnd);
WIN32_API HWND WINAPI GetParent(HWND hWnd);
WIN32_API BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
WIN32_API BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
WIN32_API BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow);
WIN32_API BOOL WINAPI IsWindowVisible(HWND hWnd);
WIN32_API BOOL WINAPI UpdateWindow(HWND hWnd);
WIN32_API BOOL WINAPI RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags);
WIN32_API BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
WIN32_API BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect);
WIN32_API BOOL WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);
WIN32_API BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect);
WIN32_API HWND WINAPI GetDesktopWindow(void);
WIN32_API LONG WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong);
WIN32_API LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex);
WIN32_API LONG_PTR WINAPI SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
WIN32_API LONG_PTR WINAPI GetWindowLongPtrA(HWND hWnd, int nIndex);
WIN32_API HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
WIN32_API BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
WIN32_API LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
WIN32_API LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

/* Drawing (GDI). Every device context draws into a bitmap of 32-bit pixels
 * (0x00RRGGBB, as a 32-bit BI_RGB DIB holds them): a window's DC into a
 * bitmap of the window's client size that the window keeps, a memory DC
 * into the bitmap selected into it (at first the 1x1 default bitmap). There
 * is no clipping beyond the bitmap's edge, but for DrawTextA's own
 * rectangle. Every font draws one built-in proportional face, 12 pixels a
 * line, whatever its face and height; from FW_BOLD it strikes twice. Each
 * text drawn is also recorded on its bitmap with the box it covers, until a
 * fill or copy covers that box whole (see win32_testing.h). DrawTextA draws
 * one line, without prefix processing (as with DT_NOPREFIX). An object
 * selected into a DC cannot be deleted, and a bitmap is selected into one
 * memory DC at a time, as on Windows. InvalidateRect collects the bounding
 * box of what it is given; BeginPaint hands it out in rcPaint and
 * GetUpdateRect answers it. */
typedef DWORD COLORREF;
typedef void* HANDLE;
typedef void* HGDIOBJ;
typedef struct HBITMAP__* HBITMAP;
typedef struct HPEN__* HPEN;
typedef struct HFONT__* HFONT;
typedef POINT* LPPOINT;

typedef struct tagSIZE {
    LONG cx;
    LONG cy;
} SIZE, *LPSIZE;

#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))

typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight; /* negative: the first row in memory is the top one */
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER;

typedef struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD;

typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
} BITMAPINFO;

#define BI_RGB 0
#define DIB_RGB_COLORS 0
#define SRCCOPY 0x00CC0020

/* GetStockObject */
#define NULL_BRUSH 5
#define NULL_PEN 8
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17

/* CreatePen */
#define PS_SOLID 0
#define PS_NULL 5

/* CreateFontA */
#define FW_NORMAL 400
#define FW_BOLD 700
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DEFAULT_PITCH 0
#define FF_SWISS 0x20

/* SetBkMode */
#define TRANSPARENT 1
#define OPAQUE 2

/* DrawTextA */
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_SINGLELINE 0x00000020
#define DT_NOCLIP 0x00000100
#define DT_NOPREFIX 0x00000800

/* WM_PRINTCLIENT: wParam is the DC to draw the client area into. */
#define WM_PRINTCLIENT 0x0318
#define PRF_CLIENT 0x00000004

WIN32_API HDC WINAPI GetDC(HWND hWnd);
WIN32_API int WINAPI ReleaseDC(HWND hWnd, HDC hDC);
WIN32_API BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
WIN32_API HDC WINAPI CreateCompatibleDC(HDC hdc);
WIN32_API BOOL WINAPI DeleteDC(HDC hdc);
WIN32_API HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy);
WIN32_API HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                                          HANDLE hSection, DWORD offset);
WIN32_API HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h);
WIN32_API BOOL WINAPI DeleteObject(HGDIOBJ ho);
WIN32_API HGDIOBJ WINAPI GetStockObject(int i);
WIN32_API HBRUSH WINAPI CreateSolidBrush(COLORREF color);
WIN32_API HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color);
WIN32_API HFONT WINAPI CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                                   DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                                   DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily,
                                   LPCSTR pszFaceName);
WIN32_API int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
WIN32_API int WINAPI FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
WIN32_API BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT lppt);
WIN32_API BOOL WINAPI LineTo(HDC hdc, int x, int y);
WIN32_API BOOL WINAPI Polyline(HDC hdc, const POINT* apt, int cpt);
WIN32_API BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom);
WIN32_API COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color);
WIN32_API int WINAPI SetBkMode(HDC hdc, int mode);
WIN32_API int WINAPI DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format);
WIN32_API BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl);
WIN32_API BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
WIN32_API BOOL WINAPI GdiFlush(void);

#ifdef __cplusplus
}
#endif

#endif
