// The library's own plug-in view, built for a process unless the module
// turns the module-wide switch on. It only keeps the port it is given.
#pragma once

#include "dae_types.h"

class CDAEBuiltInView {
public:
    void SetPort(GrafPtr port) { fPort = port; }
    GrafPtr GetPort() const { return fPort; }

private:
    GrafPtr fPort = nullptr;
};
