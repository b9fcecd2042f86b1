// The one export of a probe library. Its symbol name comes from the build
// (PROBE_ENTRY_SYMBOL: main, Main or a name that no loader looks for); a
// label is needed because C++ reserves the function name main.
#include "probe_control.h"

#define PROBE_STRINGIFY_(x) #x
#define PROBE_STRINGIFY(x) PROBE_STRINGIFY_(x)

extern "C" __attribute__((visibility("default"))) AEffect* probeEntry(audioMasterCallback host) __asm__(
    PROBE_STRINGIFY(PROBE_ENTRY_SYMBOL));

AEffect* probeEntry(audioMasterCallback host)
{
    return probe::createEffect(host);
}
