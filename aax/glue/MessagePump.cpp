// Lets the host's main thread run the module's pending JUCE messages
// (timer callbacks among them), as a host's own message loop would.
#include "AAX_Exports.h"
#include "glue/HostBoundary.h"

#include <juce_events/juce_events.h>

extern "C" AAX_EXPORT AAX_Result AAXStandIn_RunPendingMessages(std::int32_t milliseconds)
{
    juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages == nullptr || !messages->isThisTheMessageThread())
        return AAX_ERROR_NOT_INITIALIZED;
    return AAXClasses::guardedHostCall([&] {
        messages->runDispatchLoopUntil(milliseconds > 0 ? milliseconds : 0);
        return AAX_SUCCESS;
    });
}
