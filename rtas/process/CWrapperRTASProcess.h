// The real-time process: feeds the core in quantum-sized calls and, while
// bypassed, gives the host the dry input delayed by the core's latency.
#pragma once

#include "CWrapperProcess.h"

class CEffectProcess;

class CWrapperRTASProcess : public CWrapperProcess {
public:
    CWrapperRTASProcess();

    int32_t ProcessBuffer(bool bypassed) override;
    void SetViewPort(GrafPtr port) override;
    ~CWrapperRTASProcess() override;
};

// The factory of both real-time effect types; null when memory is exhausted.
CEffectProcess* CreateRTASProcess();
