// The module's side of the library's entry: the group pointer, the
// functions the module defines, and the entries the library exports.
#pragma once

#include <cstdint>

#include "dae_types.h"

class CEffectGroup;

#define DAE_MODULE_EXPORT __attribute__((visibility("default")))

// The module's process group; set by NewPlugIn, cleared by DeleteProcessGroup.
extern CEffectGroup* gProcessGroup;

// Defined by the module. NewPlugIn is exported by name.
extern "C" DAE_MODULE_EXPORT int16_t NewPlugIn(int32_t unused);
void DeleteProcessGroup();

// The library's open and close procedures. Open counts opens; the first one
// calls NewPlugIn(0) and answers its result, after a failure also calling
// DeleteProcessGroup (a later open tries again). Close calls
// DeleteProcessGroup after the last close of a successful open; a close
// without an open answers kDAENotOpen.
int16_t DAEOpenModule();
int16_t DAECloseModule();

// The entry a host looks up by name. Selectors: open and close answer the
// procedures' results; describe stores the group pointer through out.
enum : int32_t {
    kDAEEntryOpen = 1,
    kDAEEntryClose = 2,
    kDAEEntryDescribe = 3,
};
extern "C" DAE_MODULE_EXPORT int32_t DAEPlugInEntry(int32_t selector, void** out);
#define DAE_PLUGIN_ENTRY_NAME "DAEPlugInEntry"
typedef int32_t (*DAEPlugInEntryProc)(int32_t selector, void** out);

// A module exports DAEPlugInEntry and NewPlugIn: link it with
// tolvar_exports(<module> ${DAE_MODULE_EXPORTS}) (module/exports.map).
