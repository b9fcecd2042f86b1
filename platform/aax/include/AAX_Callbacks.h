// Procedure types that the module hands to the host.
#pragma once

#include "AAX.h"

#include <cstdint>

// The native process procedure: the host passes the addresses of one or
// more algorithm contexts, from instancesBegin up to (not including)
// instancesEnd. A context is an array of field pointers indexed by the
// field indices that the component description declared.
using AAX_CProcessProc = void (*)(void* const instancesBegin[], const void* instancesEnd);

// Optional companions of a process procedure; the stand-in host records them.
using AAX_CInstanceInitProc = std::int32_t (*)(const void* instanceContext, std::int32_t action);
using AAX_CBackgroundProc = std::int32_t (*)();

class AAX_CEffectParameters;
class AAX_IEffectGUI;

// The creation procedures registered with AddProcPtr.
using AAX_CreateEffectParametersProc = AAX_CEffectParameters* (*)();
using AAX_CreateEffectGUIProc = AAX_IEffectGUI* (*)();
