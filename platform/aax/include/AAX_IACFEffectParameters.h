// The host's view of an instance's parameters object: parameters by
// identifier, chunks and the algorithm's private data. Texts come back
// through AAX_IString.
#pragma once

#include "AAX_Enums.h"
#include "AAX_IACFUnknown.h"
#include "AAX_IString.h"
#include "AAX_SPlugInChunk.h"

#include <cstdint>

class AAX_IACFEffectParameters : public IACFUnknown
{
public:
    // hostContext answers the controller, automation and transport
    // interfaces of this instance.
    virtual AAX_Result Initialize(IACFUnknown* hostContext) = 0;
    virtual AAX_Result Uninitialize() = 0;
    virtual AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, std::uint32_t size) = 0;

    virtual AAX_Result GetNumberOfParameters(std::int32_t* count) const = 0;
    virtual AAX_Result GetMasterBypassParameter(AAX_IString* parameterID) const = 0;
    virtual AAX_Result GetParameterIndex(AAX_CParamID parameterID, std::int32_t* index) const = 0;
    virtual AAX_Result GetParameterIDFromIndex(std::int32_t index, AAX_IString* parameterID) const = 0;
    virtual AAX_Result GetParameterName(AAX_CParamID parameterID, AAX_IString* name) const = 0;
    virtual AAX_Result GetParameterNameOfLength(AAX_CParamID parameterID, AAX_IString* name,
                                                std::int32_t length) const = 0;
    virtual AAX_Result GetParameterUnit(AAX_CParamID parameterID, AAX_IString* unit) const = 0;
    virtual AAX_Result GetParameterIsAutomatable(AAX_CParamID parameterID, AAX_CBoolean* automatable) const = 0;
    virtual AAX_Result GetParameterNumberOfSteps(AAX_CParamID parameterID, std::int32_t* steps) const = 0;
    virtual AAX_Result GetParameterType(AAX_CParamID parameterID, AAX_EParameterType* type) const = 0;
    virtual AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID parameterID, double* value) const = 0;
    virtual AAX_Result GetParameterNormalizedValue(AAX_CParamID parameterID, double* value) const = 0;
    virtual AAX_Result SetParameterNormalizedValue(AAX_CParamID parameterID, double value) = 0;
    // A maxLength of 0 or less asks for the full text.
    virtual AAX_Result GetParameterValueString(AAX_CParamID parameterID, AAX_IString* text,
                                               std::int32_t maxLength) const = 0;
    virtual AAX_Result GetParameterStringFromValue(AAX_CParamID parameterID, double normalizedValue,
                                                   AAX_IString* text, std::int32_t maxLength) const = 0;
    virtual AAX_Result GetParameterValueFromString(AAX_CParamID parameterID, double* normalizedValue,
                                                   const char* text) const = 0;
    virtual AAX_Result UpdateParameterNormalizedValue(AAX_CParamID parameterID, double value,
                                                      AAX_EUpdateSource source) = 0;

    virtual AAX_Result GetNumberOfChunks(std::int32_t* count) const = 0;
    virtual AAX_Result GetChunkIDFromIndex(std::int32_t index, AAX_CTypeID* chunkID) const = 0;
    virtual AAX_Result GetChunkSize(AAX_CTypeID chunkID, std::uint32_t* size) const = 0;
    // The record's data area holds as many bytes as the size last reported.
    virtual AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const = 0;
    virtual AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) = 0;

    // The host resets the context field's storage before the first block.
    virtual AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, std::uint32_t size) const = 0;

protected:
    ~AAX_IACFEffectParameters() = default;
};
