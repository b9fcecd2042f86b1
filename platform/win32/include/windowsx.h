/* The message crackers of the Win32 subset, where the real API has them:
 * <windowsx.h>, not <windows.h>. */
#ifndef TOLVAR_WINDOWSX_H
#define TOLVAR_WINDOWSX_H

#include <windows.h>

#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))

#endif
