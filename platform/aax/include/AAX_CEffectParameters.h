// The parameters object's library base: the parameter manager, the controls
// chunk "elck" ("Complete Controls State") and the packet routing of
// parameter values to the algorithm context.
#pragma once

#include "AAX_CPacketDispatcher.h"
#include "AAX_CParameterManager.h"
#include "AAX_IAutomationDelegate.h"
#include "AAX_IController.h"
#include "AAX_IEffectParameters.h"
#include "AAX_ITransport.h"

#include <cstdint>
#include <vector>

// Hosts keep chunks in saved sessions by ID, so with another value here the chunks already saved
// would no longer match.
constexpr AAX_CTypeID kAAX_ControlsChunkID = AAX_FourCC('e', 'l', 'c', 'k');
constexpr const char* kAAX_ControlsChunkName = "Complete Controls State";
constexpr std::int32_t kAAX_ControlsChunkVersion = 1;

// Base for a plug-in's parameters object, which overrides EffectInit to fill mParameterManager and
// set up the routing. Construction does no set-up: the host pointers stay null until Initialize,
// which has to come before any use of them. Overrides of Initialize should keep calling this one,
// since it is what leads to EffectInit.
class AAX_CEffectParameters : public AAX_IEffectParameters
{
public:
    AAX_CEffectParameters() = default;
    ~AAX_CEffectParameters() override = default;

    // Finds the host's controller, automation and transport, then runs
    // EffectInit. Without a controller: AAX_ERROR_NULL_OBJECT.
    AAX_Result Initialize(IACFUnknown* hostContext) override;
    AAX_Result Uninitialize() override;
    AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, std::uint32_t size) override;

    // A host walks the parameters by index, from 0 to the count less one, and turns each index
    // into an ID; the methods after that take the ID. GetParameterIndex goes the other way.
    AAX_Result GetNumberOfParameters(std::int32_t* count) const override;
    AAX_Result GetMasterBypassParameter(AAX_IString* parameterID) const override;
    AAX_Result GetParameterIndex(AAX_CParamID parameterID, std::int32_t* index) const override;
    AAX_Result GetParameterIDFromIndex(std::int32_t index, AAX_IString* parameterID) const override;
    AAX_Result GetParameterName(AAX_CParamID parameterID, AAX_IString* name) const override;
    AAX_Result GetParameterNameOfLength(AAX_CParamID parameterID, AAX_IString* name,
                                        std::int32_t length) const override;
    AAX_Result GetParameterUnit(AAX_CParamID parameterID, AAX_IString* unit) const override;
    AAX_Result GetParameterIsAutomatable(AAX_CParamID parameterID, AAX_CBoolean* automatable) const override;
    AAX_Result GetParameterNumberOfSteps(AAX_CParamID parameterID, std::int32_t* steps) const override;
    AAX_Result GetParameterType(AAX_CParamID parameterID, AAX_EParameterType* type) const override;
    AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID parameterID, double* value) const override;
    AAX_Result GetParameterNormalizedValue(AAX_CParamID parameterID, double* value) const override;
    // In AAX's automation scheme a set is a request that comes back through
    // UpdateParameterNormalizedValue, the step that stores the value. Callers should not count on
    // reading the new value right after this call.
    AAX_Result SetParameterNormalizedValue(AAX_CParamID parameterID, double value) override;
    // Texts of the value that GetParameterNormalizedValue answers.
    AAX_Result GetParameterValueString(AAX_CParamID parameterID, AAX_IString* text,
                                       std::int32_t maxLength) const override;
    // Formats the value passed in, not the parameter's current one, so a host can label a position
    // without moving the control. GetParameterValueFromString is the opposite direction.
    AAX_Result GetParameterStringFromValue(AAX_CParamID parameterID, double normalizedValue, AAX_IString* text,
                                           std::int32_t maxLength) const override;
    AAX_Result GetParameterValueFromString(AAX_CParamID parameterID, double* normalizedValue,
                                           const char* text) const override;
    // Stores the value in the parameter and dispatches its packets.
    AAX_Result UpdateParameterNormalizedValue(AAX_CParamID parameterID, double value,
                                              AAX_EUpdateSource source) override;

    AAX_Result GetNumberOfChunks(std::int32_t* count) const override;
    AAX_Result GetChunkIDFromIndex(std::int32_t index, AAX_CTypeID* chunkID) const override;
    // Asked before GetChunk, because the caller provides the chunk's memory and needs to know how
    // much. The state should not change between the two calls, or the size may no longer fit.
    AAX_Result GetChunkSize(AAX_CTypeID chunkID, std::uint32_t* size) const override;
    AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const override;
    AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) override;

    // AAX hosts call this to give a private data field its starting contents. The memory belongs
    // to the host, and size bounds what may be written.
    AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, std::uint32_t size) const override;

    // Where a plug-in adds its parameters and routes them.
    virtual AAX_Result EffectInit() { return AAX_SUCCESS; }

    // These accessors lend their pointers. Only a missing controller makes Initialize fail, so the
    // transport and the automation delegate can be null even afterwards.
    AAX_IController* Controller() const { return mController; }
    AAX_ITransport* Transport() const { return mTransport; }
    AAX_IAutomationDelegate* AutomationDelegate() const { return mAutomationDelegate; }

protected:
    // Plain pointers that the defaulted destructor does not release, so references held through
    // them have to be given back earlier.
    AAX_IController* mController = nullptr;
    AAX_ITransport* mTransport = nullptr;
    AAX_IAutomationDelegate* mAutomationDelegate = nullptr;
    AAX_CParameterManager mParameterManager;
    // Declared after the parameter manager and therefore destroyed before it; keep this order if
    // the dispatcher comes to refer to parameters.
    AAX_CPacketDispatcher mPacketDispatcher;

private:
    // Returns the bytes by value, so later parameter changes do not alter a state already taken.
    // RestoreControlsState reads the other way, from a borrowed buffer of the given size.
    std::vector<std::uint8_t> ControlsState() const;
    AAX_Result RestoreControlsState(const std::uint8_t* data, std::size_t size);
};
