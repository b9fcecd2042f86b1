/*
 * Checks for a missing owner before asking its process type.
 */
#include "OwnerProcessKind.h"

#include "CEffectProcess.h"

bool IsAudioSuiteOwner(const CEffectProcess* owner)
{
    return owner != nullptr && owner->GetProcessType() == kDAEProcessKindAudioSuite;
}
