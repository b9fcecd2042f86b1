// The one export of a probe library. Its exported name comes from the link
// (main, Main or a name that no loader looks for), because C++ reserves the
// function name main.
#include "probe_control.h"

extern "C" __attribute__((visibility("default"))) AEffect* probeEntry(audioMasterCallback host)
{
    return probe::createEffect(host);
}
