// The controller that a host context answers, as both library bases find
// it when the host initialises them.
#pragma once

#include "AAX_IACFUnknown.h"
#include "AAX_IController.h"

// Null for a missing context or one that answers no controller.
inline AAX_IController* AAX_FindController(IACFUnknown* hostContext)
{
    if (hostContext == nullptr)
        return nullptr;
    void* controller = nullptr;
    if (hostContext->QueryInterface(kAAX_IID_Controller, &controller) != AAX_SUCCESS)
        return nullptr;
    return static_cast<AAX_IController*>(controller);
}
