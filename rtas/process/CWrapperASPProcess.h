// The offline (AudioSuite) process: one core pass per host buffer, with the
// core's latency taken up by a pre-roll at the start of every pass and an
// input read that many frames ahead from then on.
#pragma once

#include "CWrapperProcess.h"

class CEffectProcess;
namespace rtas {
struct RenderChannels;
}

class CWrapperASPProcess : public CWrapperProcess {
public:
    CWrapperASPProcess();

    int32_t ProcessBuffer(bool bypassed) override;
    // The dry copy of input to output.
    virtual int32_t PassThroughBuffer();
    void SetViewPort(GrafPtr port) override;
    int32_t BeginOfflinePass() override;
    int32_t MapInputPosition(int16_t connection, int32_t position, int32_t* result) override;
    ~CWrapperASPProcess() override;

    bool IsPrerollPending() const { return prerollPending; }
    int32_t GetInputOffset() const { return inputOffset; }

private:
    // Runs the core over frames [first, first + count) of the host channels.
    void RenderThroughCore(const rtas::RenderChannels& host, int32_t first, int32_t count);

    bool prerollPending = false;
    int32_t inputOffset = 0;
};

// The factory of the AudioSuite effect type; null when memory is exhausted.
CEffectProcess* CreateASPProcess();
