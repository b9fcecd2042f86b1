// DAE host services. FicGestalt is resolved at run time from "DAE.DLL",
// found by the normal DLL search (LoadLibraryA), on every call: without the
// DLL or its export the answer is left alone and kDAEServiceUnavailable
// returned.
#pragma once

#include <cstdint>

#include "dae_types.h"

constexpr OSType kFicGestaltMaxRTASQuantum = DAEFourCC("vqta");

int32_t FicGestalt(OSType selector, int32_t* answer);

// The name DAE.DLL exports its quantum service under (stdcall, no arguments).
#define DAE_MAX_QUANTUM_EXPORT "_FicGetMaximumRTASQuantum@0"
#define DAE_DLL_NAME "DAE.DLL"
