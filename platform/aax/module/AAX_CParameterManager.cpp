/*
 * Owns the parameters in the order they were added and finds them by index or by a linear search
 * for the identifier. A null or unknown identifier gives index -1, which GetParameter turns into
 * null, so GetParameterByID needs no check of its own.
 */
#include "AAX_CParameterManager.h"

#include <cstring>

AAX_Result AAX_CParameterManager::AddParameter(AAX_IParameter* parameter)
{
    // Takes ownership before the checks, so a parameter refused for a duplicate identifier is
    // deleted and the caller must not use it again.
    std::unique_ptr<AAX_IParameter> owned(parameter);
    if (owned == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    if (GetParameterIndex(owned->Identifier()) >= 0)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    parameters_.push_back(std::move(owned));
    return AAX_SUCCESS;
}

AAX_IParameter* AAX_CParameterManager::GetParameter(std::int32_t index) const
{
    if (index < 0 || index >= NumParameters())
        return nullptr;
    return parameters_[static_cast<std::size_t>(index)].get();
}

AAX_IParameter* AAX_CParameterManager::GetParameterByID(AAX_CParamID identifier) const
{
    return GetParameter(GetParameterIndex(identifier));
}

std::int32_t AAX_CParameterManager::GetParameterIndex(AAX_CParamID identifier) const
{
    if (identifier == nullptr)
        return -1;
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (std::strcmp(parameters_[i]->Identifier(), identifier) == 0)
            return static_cast<std::int32_t>(i);
    return -1;
}
