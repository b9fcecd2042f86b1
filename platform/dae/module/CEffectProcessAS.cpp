/*
 * Restarts the rendered-frame count when an offline pass begins.
 */
#include "CEffectProcessAS.h"

CEffectProcessAS::CEffectProcessAS() = default;

CEffectProcessAS::~CEffectProcessAS() = default;

int32_t CEffectProcessAS::BeginOfflinePass()
{
    ResetRenderedFrames();
    return kDAENoError;
}
