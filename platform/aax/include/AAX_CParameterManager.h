// The parameters of one effect in the order in which they were added; the
// manager owns them.
#pragma once

#include "AAX_IParameter.h"

#include <cstdint>
#include <memory>
#include <vector>

class AAX_CParameterManager
{
public:
    // Takes ownership. A parameter whose identifier is already taken is
    // deleted and AAX_ERROR_INVALID_PARAMETER_ID is answered.
    AAX_Result AddParameter(AAX_IParameter* parameter);
    void RemoveAllParameters() { parameters_.clear(); }

    std::int32_t NumParameters() const { return static_cast<std::int32_t>(parameters_.size()); }
    AAX_IParameter* GetParameter(std::int32_t index) const;
    AAX_IParameter* GetParameterByID(AAX_CParamID identifier) const;
    // -1 for an unknown identifier.
    std::int32_t GetParameterIndex(AAX_CParamID identifier) const;

private:
    std::vector<std::unique_ptr<AAX_IParameter>> parameters_;
};
