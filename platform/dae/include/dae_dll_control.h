// Test control of the DAE.DLL stand-in: the answers its services give. The
// state lives in a library of its own (dae_dll_control) so that every copy
// of DAE.DLL in a process reads the same answers.
#pragma once

#include <cstdint>

#include "dae_types.h"

#define DAE_CONTROL_API extern "C" __attribute__((visibility("default")))

// FicGestalt for selector stores answer and returns result. Unset
// selectors store nothing and return kDAEBadParameter.
DAE_CONTROL_API void DAEControl_SetGestalt(OSType selector, int32_t answer, int32_t result);
// What _FicGetMaximumRTASQuantum@0 returns (default 0).
DAE_CONTROL_API void DAEControl_SetMaximumQuantum(int32_t quantum);
// Forget every answer and count.
DAE_CONTROL_API void DAEControl_Reset(void);
DAE_CONTROL_API int32_t DAEControl_GetGestaltCalls(void);
DAE_CONTROL_API int32_t DAEControl_GetQuantumCalls(void);
// Used by DAE.DLL.
DAE_CONTROL_API int32_t DAEControl_AnswerGestalt(OSType selector, int32_t* answer);
DAE_CONTROL_API int32_t DAEControl_AnswerMaximumQuantum(void);
