// A top-level window of the DAE host with a graphics port around it: what
// the host hands a process to show its view in.
#pragma once

#include "dae_host_ext.h"

class DAEHostWindow {
public:
    // Client area width by height, at 0, 0.
    DAEHostWindow(int width, int height);
    ~DAEHostWindow();

    HWND Window() const { return fWindow; }
    GrafPtr Port() const { return fPort; }

    DAEHostWindow(const DAEHostWindow&) = delete;
    DAEHostWindow& operator=(const DAEHostWindow&) = delete;

private:
    HWND fWindow = nullptr;
    GrafPtr fPort = nullptr;
};
