// Ports are kept in a set so that a disposed or foreign pointer answers
// null instead of being read.
#include "dae_host_ext.h"

#include <set>

struct GrafPort {
    HWND window;
};

namespace {
std::set<GrafPtr>& LivePorts()
{
    static std::set<GrafPtr> ports;
    return ports;
}
}  // namespace

HWND HostExtGetNativeWindow(GrafPtr port)
{
    if (port == nullptr || LivePorts().count(port) == 0)
        return nullptr;
    return port->window;
}

GrafPtr HostExtNewPort(HWND window)
{
    GrafPtr port = new GrafPort{window};
    LivePorts().insert(port);
    return port;
}

void HostExtDisposePort(GrafPtr port)
{
    if (port != nullptr && LivePorts().erase(port) != 0)
        delete port;
}
