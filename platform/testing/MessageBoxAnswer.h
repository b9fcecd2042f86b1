// A command-line host has nobody to press a module's message box: on real
// Windows the box would wait forever. Each box the calling thread shows goes
// to the standard error stream and is answered OK, as the Win32 subset for
// POSIX does without an observer.
#pragma once

#include "win32_testing.h"

#include <cstdio>

namespace tolvartesting {

inline int printAndAnswerOk(void*, HWND, LPCSTR text, LPCSTR caption, UINT)
{
    std::fprintf(stderr, "[MessageBox] %s: %s\n", caption, text);
    std::fflush(stderr);
    return IDOK;
}

inline void answerMessageBoxesOnStandardError()
{
    Win32Testing_SetMessageBoxObserver(&printAndAnswerOk, nullptr);
}

} // namespace tolvartesting
