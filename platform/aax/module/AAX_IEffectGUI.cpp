/*
 * Answers interface queries on a GUI object, handing out its host-facing base with a reference
 * that the caller must release.
 */
#include "AAX_IEffectGUI.h"

AAX_Result AAX_IEffectGUI::QueryInterface(AAX_CTypeID iid, void** object)
{
    if (object == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *object = nullptr;
    if (iid != kAAX_IID_Unknown && iid != kAAX_IID_EffectGUI)
        return AAX_ERROR_UNIMPLEMENTED;
    *object = static_cast<AAX_IACFEffectGUI*>(this);
    AddRef();
    return AAX_SUCCESS;
}
