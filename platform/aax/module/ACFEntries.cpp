// The module's ACF entry points. Nothing is thrown across them: a failure
// inside the module becomes a result code.
#include "AAX_CEffectParameters.h"
#include "AAX_Exports.h"
#include "AAX_IEffectGUI.h"

#include <atomic>

namespace {

// Startups not yet matched by a shutdown; it does not affect ACFCanUnloadNow.
std::atomic<std::int32_t> startups{0};

// The identifier alone decides which function type procPtr is cast to, so the two must belong
// together. Each object has two bases, and the cast to the interface base picks the one that the
// host may call through. The caller receives the new object's reference.
IACFUnknown* CreateObject(AAX_CProcPtrID procID, void* procPtr)
{
    switch (procID)
    {
    case kAAX_ProcPtrID_Create_EffectParameters:
        if (AAX_CEffectParameters* object = reinterpret_cast<AAX_CreateEffectParametersProc>(procPtr)())
            return static_cast<AAX_IACFEffectParameters*>(object);
        return nullptr;
    case kAAX_ProcPtrID_Create_EffectGUI:
        if (AAX_IEffectGUI* object = reinterpret_cast<AAX_CreateEffectGUIProc>(procPtr)())
            return static_cast<AAX_IACFEffectGUI*>(object);
        return nullptr;
    default:
        return nullptr;
    }
}

} // namespace

extern "C" {

AAX_EXPORT AAX_Result ACFStartup(IACFUnknown*)
{
    startups.fetch_add(1);
    return AAX_SUCCESS;
}

AAX_EXPORT AAX_Result ACFShutdown(IACFUnknown*)
{
    // A shutdown without a matching startup is refused, which keeps the count from going below
    // zero.
    if (startups.load() <= 0)
        return AAX_ERROR_NOT_INITIALIZED;
    startups.fetch_sub(1);
    return AAX_SUCCESS;
}

AAX_EXPORT AAX_Result ACFGetSDKVersion(std::uint64_t* version)
{
    if (version == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *version = kAAX_StandInSDKVersion;
    return AAX_SUCCESS;
}

AAX_EXPORT AAX_Result ACFRegisterPlugin(IACFUnknown*, AAX_ICollection* collection)
{
    if (collection == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    try
    {
        return GetEffectDescriptions(collection);
    }
    catch (...)
    {
        return AAX_ERROR_ACF_ERROR;
    }
}

// No components are offered, so every index is out of range and the identifier is cleared.
AAX_EXPORT AAX_Result ACFRegisterComponent(IACFUnknown*, std::uint32_t, AAX_CTypeID* componentID)
{
    if (componentID != nullptr)
        *componentID = 0;
    return AAX_ERROR_INVALID_PARAMETER_INDEX;
}

AAX_EXPORT AAX_Result ACFGetClassFactory(IACFUnknown*, AAX_CProcPtrID procID, void* procPtr, IACFUnknown** object)
{
    if (object == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *object = nullptr;
    if (procPtr == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // An unknown kind is refused before procPtr is called, which tells it apart from a creation
    // that fails. A thrown exception and a null object both end as AAX_ERROR_NULL_OBJECT.
    if (procID != kAAX_ProcPtrID_Create_EffectParameters && procID != kAAX_ProcPtrID_Create_EffectGUI)
        return AAX_ERROR_UNIMPLEMENTED;
    try
    {
        *object = CreateObject(procID, procPtr);
    }
    catch (...)
    {
        *object = nullptr;
    }
    return *object != nullptr ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
}

AAX_EXPORT AAX_Result ACFCanUnloadNow(IACFUnknown*)
{
    // Depends only on objects derived from CACFUnknown: while one is alive its code is still
    // needed, and the answer is a result other than AAX_SUCCESS.
    return CACFUnknown::LiveObjects() == 0 ? AAX_SUCCESS : 1;
}

} // extern "C"
