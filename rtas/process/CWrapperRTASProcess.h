// The real-time process: feeds the core in quantum-sized calls and, while
// bypassed, gives the host the dry input delayed by the core's latency.
#pragma once

#include "CWrapperProcess.h"

class CEffectProcess;
namespace rtas {
struct RenderChannels;
}

class CWrapperRTASProcess : public CWrapperProcess {
public:
    CWrapperRTASProcess();

    int32_t ProcessBuffer(bool bypassed) override;
    void SetViewPort(GrafPtr port) override;
    ~CWrapperRTASProcess() override;

private:
    // One core call over host frames [first, first + count), with the
    // frames' way through the bypass rings.
    void RenderChunk(const rtas::RenderChannels& host, int32_t first, int32_t count, bool bypassed);
    // The rings written and the delayed frames read out to the host in
    // pieces short enough that no write overtakes a read.
    void PassDryInPieces(const rtas::RenderChannels& host, int32_t first, int32_t count);
};

// The factory of both real-time effect types; null when memory is exhausted.
CEffectProcess* CreateRTASProcess();
