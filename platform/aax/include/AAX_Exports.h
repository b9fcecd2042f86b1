// The module's entry points. The seven ACF entries and the message pump are
// exported by every module; GetEffectDescriptions is the module's own
// description, called by ACFRegisterPlugin.
#pragma once

#include "AAX_Callbacks.h"
#include "AAX_Enums.h"
#include "AAX_IACFUnknown.h"

#include <cstdint>

class AAX_ICollection;

#define AAX_EXPORT __attribute__((visibility("default")))

// The stand-in library's version, as ACFGetSDKVersion reports it.
constexpr std::uint64_t kAAX_StandInSDKVersion = 0x0001000000000000ull;

extern "C" {
AAX_EXPORT AAX_Result ACFStartup(IACFUnknown* host);
AAX_EXPORT AAX_Result ACFShutdown(IACFUnknown* host);
AAX_EXPORT AAX_Result ACFGetSDKVersion(std::uint64_t* version);
// Hands the collection to GetEffectDescriptions and answers its result.
AAX_EXPORT AAX_Result ACFRegisterPlugin(IACFUnknown* host, AAX_ICollection* collection);
// The module has no components beyond its plug-in: every index answers
// AAX_ERROR_INVALID_PARAMETER_INDEX with the identifier 0.
AAX_EXPORT AAX_Result ACFRegisterComponent(IACFUnknown* host, std::uint32_t index, AAX_CTypeID* componentID);
// Runs a creation procedure that the description registered (by its
// procedure id) and answers the new object, holding one reference.
AAX_EXPORT AAX_Result ACFGetClassFactory(IACFUnknown* host, AAX_CProcPtrID procID, void* procPtr,
                                         IACFUnknown** object);
// AAX_SUCCESS when no object of the module is alive, 1 otherwise.
AAX_EXPORT AAX_Result ACFCanUnloadNow(IACFUnknown* host);
// Runs the module's pending main-thread messages (timers) for up to the
// given time, as a host's message loop does. AAX_ERROR_NOT_INITIALIZED
// when the module has no message loop at that moment. Defined by the
// module's framework glue.
AAX_EXPORT AAX_Result AAXStandIn_RunPendingMessages(std::int32_t milliseconds);
}

AAX_Result GetEffectDescriptions(AAX_ICollection* collection);

// Function types of the entries, for hosts that resolve them by name.
using ACFStartupProc = AAX_Result (*)(IACFUnknown*);
using ACFShutdownProc = AAX_Result (*)(IACFUnknown*);
using ACFGetSDKVersionProc = AAX_Result (*)(std::uint64_t*);
using ACFRegisterPluginProc = AAX_Result (*)(IACFUnknown*, AAX_ICollection*);
using ACFRegisterComponentProc = AAX_Result (*)(IACFUnknown*, std::uint32_t, AAX_CTypeID*);
using ACFGetClassFactoryProc = AAX_Result (*)(IACFUnknown*, AAX_CProcPtrID, void*, IACFUnknown**);
using ACFCanUnloadNowProc = AAX_Result (*)(IACFUnknown*);
using AAXStandInRunPendingMessagesProc = AAX_Result (*)(std::int32_t);
