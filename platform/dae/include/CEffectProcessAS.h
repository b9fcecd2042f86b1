// An effect process with an offline (AudioSuite) mode.
#pragma once

#include "CEffectProcess.h"

class CEffectProcessAS : public virtual CEffectProcess {
public:
    CEffectProcessAS();

    int32_t ProcessBuffer(bool bypassed) override = 0;
    // The library's preparation of a pass: the running frame count restarts.
    int32_t BeginOfflinePass() override;
    ~CEffectProcessAS() override;
};
