#ifndef TOLVAR_WIN32_WINDOW_CLASSES_H
#define TOLVAR_WIN32_WINDOW_CLASSES_H

#include "window_state.h"

namespace tolvar::win32 {

// Under the mutex: the class named by a text (compared ignoring case, as
// Windows does) or by its atom, registered by instance. A class of another
// instance is never taken: as on Windows, each module has classes of its
// own, and several can register one name.
WindowClass* findWindowClass(WindowState& state, LPCSTR nameOrAtom, HINSTANCE instance);

} // namespace tolvar::win32

#endif
