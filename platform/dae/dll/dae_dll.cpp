// The DAE.DLL stand-in: the host services a module binds, answering what
// dae_dll_control holds.
#include <cstdint>

#include "dae_dll_control.h"

#define DAE_DLL_EXPORT extern "C" __attribute__((visibility("default")))

DAE_DLL_EXPORT int32_t FicGestalt(OSType selector, int32_t* answer)
{
    return DAEControl_AnswerGestalt(selector, answer);
}

#if DAE_DLL_WITH_QUANTUM
// Exported as "_FicGetMaximumRTASQuantum@0", the decorated stdcall name of
// the host's DLL: ELF linkers cannot take the '@', so the build writes it
// over this stand-in name of equal length (decorate_export.py).
DAE_DLL_EXPORT int32_t __attribute__((stdcall)) _FicGetMaximumRTASQuantum_0()
{
    return DAEControl_AnswerMaximumQuantum();
}
#endif
