// The counts of the libraries that LoadLibraryA opened. Each counted module
// holds exactly one dlopen reference, closed when its count falls to zero.
// Objects the process loaded by other means are not counted: their owner
// unloads them. Nothing here calls the dynamic loader, so no loader lock is
// ever taken under this registry's lock.
#ifndef TOLVAR_WIN32_MODULE_COUNTS_H
#define TOLVAR_WIN32_MODULE_COUNTS_H

#include <windows.h>

namespace tolvar::win32 {

// Counts one load of module opened as handle. Returns the dlopen reference
// to close when the module was counted already, else null.
void* countLoad(HMODULE module, void* handle);

// Adds a count to a module that LoadLibraryA opened; no effect on others.
void countReference(HMODULE module);

// Keeps a counted module loaded for the rest of the process.
void pinModule(HMODULE module);

enum class ReleaseResult { NotCounted, Released };

// Takes one count away. When it was the last, *handleToClose receives the
// dlopen reference to close (null otherwise).
ReleaseResult releaseCount(HMODULE module, void** handleToClose);

} // namespace tolvar::win32

#endif
