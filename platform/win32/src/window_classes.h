#ifndef TOLVAR_WIN32_WINDOW_CLASSES_H
#define TOLVAR_WIN32_WINDOW_CLASSES_H

#include "window_state.h"

namespace tolvar::win32 {

// Under the mutex: the class named by a text (compared ignoring case, as
// Windows does) or by its atom, registered by instance. With anyInstance,
// a class of another instance is taken when instance has none of the name.
WindowClass* findWindowClass(WindowState& state, LPCSTR nameOrAtom, HINSTANCE instance, bool anyInstance);

} // namespace tolvar::win32

#endif
