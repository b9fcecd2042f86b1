// Where the host calls into the module. No C++ exception may cross into
// the host: whatever a call meets on its way (an allocation that fails, a
// core that throws) ends that call with an error result, and the object
// stays usable for the calls that follow. Each host-facing operation of the
// parameters and GUI objects is wrapped once here, around the glue's own
// operation or the SDK base's.
#pragma once

#include "AAX_IACFEffectGUI.h"
#include "AAX_IACFEffectParameters.h"

#include <utility>

namespace AAXClasses {

// What a host call answers when it met an exception.
constexpr AAX_Result kHostCallFailed = AAX_ERROR_ACF_ERROR;

// Runs the call once and passes its result through unchanged, error results included; only a throw
// is turned into kHostCallFailed. The catch takes exceptions of any type, which the noexcept
// relies on: one that got past it would terminate the host's process.
template <typename Call>
AAX_Result guardedHostCall(Call&& call) noexcept
{
    try
    {
        return std::forward<Call>(call)();
    }
    catch (...)
    {
        // The exception's type and message are dropped here, so the host sees the same code
        // whatever was thrown.
        return kHostCallFailed;
    }
}

// The parameters object as the host holds it.
template <typename Parameters>
class GuardedEffectParameters final : public Parameters
{
public:
    // The qualified Parameters:: name in these overrides matters: an unqualified call would be
    // virtual, land in this same override and recurse without end. Only operations overridden here
    // pass through the guard, so a new host-facing one needs its own override.
    AAX_Result Initialize(IACFUnknown* hostContext) override
    {
        return guardedHostCall([&] { return Parameters::Initialize(hostContext); });
    }
    // Nothing is retried: if the base throws halfway through, the part of its clean-up after the
    // throw has not run.
    AAX_Result Uninitialize() override
    {
        return guardedHostCall([&] { return Parameters::Uninitialize(); });
    }
    // The data pointer and size go on as received; checking them against the type is left to the
    // base.
    AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, std::uint32_t size) override
    {
        return guardedHostCall([&] { return Parameters::NotificationReceived(type, data, size); });
    }

    // For the getters that write through a pointer, a throw leaves the target with whatever the
    // base had stored by then, so the result must be checked before the value is used.
    AAX_Result GetNumberOfParameters(std::int32_t* count) const override
    {
        return guardedHostCall([&] { return Parameters::GetNumberOfParameters(count); });
    }
    AAX_Result GetMasterBypassParameter(AAX_IString* parameterID) const override
    {
        return guardedHostCall([&] { return Parameters::GetMasterBypassParameter(parameterID); });
    }
    // An identifier the base does not know is its own matter to answer; whatever result it returns
    // for that reaches the host as it is.
    AAX_Result GetParameterIndex(AAX_CParamID parameterID, std::int32_t* index) const override
    {
        return guardedHostCall([&] { return Parameters::GetParameterIndex(parameterID, index); });
    }
    AAX_Result GetParameterIDFromIndex(std::int32_t index, AAX_IString* parameterID) const override
    {
        return guardedHostCall([&] { return Parameters::GetParameterIDFromIndex(index, parameterID); });
    }
    AAX_Result GetParameterName(AAX_CParamID parameterID, AAX_IString* name) const override
    {
        return guardedHostCall([&] { return Parameters::GetParameterName(parameterID, name); });
    }
    // The length limit is passed on untouched, and no shortening is done at this level.
    AAX_Result GetParameterNameOfLength(AAX_CParamID parameterID, AAX_IString* name,
                                        std::int32_t length) const override
    {
        return guardedHostCall([&] { return Parameters::GetParameterNameOfLength(parameterID, name, length); });
    }
    AAX_Result GetParameterUnit(AAX_CParamID parameterID, AAX_IString* unit) const override
    {
        return guardedHostCall([&] { return Parameters::GetParameterUnit(parameterID, unit); });
    }
    // The capture by reference is sound in these wrappers because the lambda runs, and is finished
    // with, before guardedHostCall returns.
    AAX_Result GetParameterIsAutomatable(AAX_CParamID parameterID, AAX_CBoolean* automatable) const override
    {
        return guardedHostCall([&] { return Parameters::GetParameterIsAutomatable(parameterID, automatable); });
    }
    AAX_Result GetParameterNumberOfSteps(AAX_CParamID parameterID, std::int32_t* steps) const override
    {
        return guardedHostCall([&] { return Parameters::GetParameterNumberOfSteps(parameterID, steps); });
    }
    AAX_Result GetParameterType(AAX_CParamID parameterID, AAX_EParameterType* type) const override
    {
        return guardedHostCall([&] { return Parameters::GetParameterType(parameterID, type); });
    }
    AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID parameterID, double* value) const override
    {
        return guardedHostCall([&] { return Parameters::GetParameterDefaultNormalizedValue(parameterID, value); });
    }
    AAX_Result GetParameterNormalizedValue(AAX_CParamID parameterID, double* value) const override
    {
        return guardedHostCall([&] { return Parameters::GetParameterNormalizedValue(parameterID, value); });
    }
    // There is no rollback: a throw after the base has stored the value reports failure although
    // the value may already have changed.
    AAX_Result SetParameterNormalizedValue(AAX_CParamID parameterID, double value) override
    {
        return guardedHostCall([&] { return Parameters::SetParameterNormalizedValue(parameterID, value); });
    }
    AAX_Result GetParameterValueString(AAX_CParamID parameterID, AAX_IString* text,
                                       std::int32_t maxLength) const override
    {
        return guardedHostCall([&] { return Parameters::GetParameterValueString(parameterID, text, maxLength); });
    }
    // Building a text can allocate, so std::bad_alloc is one exception that would end here as an
    // error result.
    AAX_Result GetParameterStringFromValue(AAX_CParamID parameterID, double normalizedValue, AAX_IString* text,
                                           std::int32_t maxLength) const override
    {
        return guardedHostCall(
            [&] { return Parameters::GetParameterStringFromValue(parameterID, normalizedValue, text, maxLength); });
    }
    // A text the base refuses with a result keeps that result; a parser that throws, as std::stod
    // does on "abc", gives kHostCallFailed instead. To a caller that tests for AAX_SUCCESS both
    // are refusals.
    AAX_Result GetParameterValueFromString(AAX_CParamID parameterID, double* normalizedValue,
                                           const char* text) const override
    {
        return guardedHostCall(
            [&] { return Parameters::GetParameterValueFromString(parameterID, normalizedValue, text); });
    }
    // The update source is forwarded with the value, so the base can still tell where a change
    // came from.
    AAX_Result UpdateParameterNormalizedValue(AAX_CParamID parameterID, double value,
                                              AAX_EUpdateSource source) override
    {
        return guardedHostCall([&] { return Parameters::UpdateParameterNormalizedValue(parameterID, value, source); });
    }

    AAX_Result GetNumberOfChunks(std::int32_t* count) const override
    {
        return guardedHostCall([&] { return Parameters::GetNumberOfChunks(count); });
    }
    AAX_Result GetChunkIDFromIndex(std::int32_t index, AAX_CTypeID* chunkID) const override
    {
        return guardedHostCall([&] { return Parameters::GetChunkIDFromIndex(index, chunkID); });
    }
    // Size and contents are fetched by two separately guarded calls with no state kept between
    // them, so a failure in one does not block the other.
    AAX_Result GetChunkSize(AAX_CTypeID chunkID, std::uint32_t* size) const override
    {
        return guardedHostCall([&] { return Parameters::GetChunkSize(chunkID, size); });
    }
    // After a failure the chunk may be partly filled and must not be stored as a saved state.
    AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const override
    {
        return guardedHostCall([&] { return Parameters::GetChunk(chunkID, chunk); });
    }
    // The chunk is read-only here, but the object is not: a throw partway through a restore keeps
    // what the base had applied up to that point.
    AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) override
    {
        return guardedHostCall([&] { return Parameters::SetChunk(chunkID, chunk); });
    }

    // On failure the field memory holds only what was written before the throw, so it cannot be
    // taken as initialised.
    AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, std::uint32_t size) const override
    {
        return guardedHostCall([&] { return Parameters::ResetFieldData(field, data, size); });
    }
};

// The GUI object as the host holds it.
template <typename Gui>
class GuardedEffectGUI final : public Gui
{
public:
    // Same scheme as for the parameters object, in a class of its own because the two bases offer
    // different operations. The base is a template argument, so its calls are resolved at compile
    // time and it must declare, or inherit, each operation named here.
    AAX_Result Initialize(IACFUnknown* hostContext) override
    {
        return guardedHostCall([&] { return Gui::Initialize(hostContext); });
    }
    AAX_Result Uninitialize() override
    {
        return guardedHostCall([&] { return Gui::Uninitialize(); });
    }
    AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, std::uint32_t size) override
    {
        return guardedHostCall([&] { return Gui::NotificationReceived(type, data, size); });
    }
    // The container pointer is handed on as it is, null included; what null means is decided by
    // the base.
    AAX_Result SetViewContainer(IACFUnknown* container) override
    {
        return guardedHostCall([&] { return Gui::SetViewContainer(container); });
    }
    AAX_Result GetViewSize(AAX_Point* size) const override
    {
        return guardedHostCall([&] { return Gui::GetViewSize(size); });
    }
    // A throw while drawing ends that one call, and whatever was drawn before it stays.
    AAX_Result Draw(AAX_Rect* area) override
    {
        return guardedHostCall([&] { return Gui::Draw(area); });
    }
    // No failure is remembered, so after a wakeup that threw, the next one runs the base's code
    // again in full.
    AAX_Result TimerWakeup() override
    {
        return guardedHostCall([&] { return Gui::TimerWakeup(); });
    }
    // The result concerns this one identifier; updates for other parameters arrive as calls of
    // their own and are guarded separately.
    AAX_Result ParameterUpdated(AAX_CParamID parameterID) override
    {
        return guardedHostCall([&] { return Gui::ParameterUpdated(parameterID); });
    }
    AAX_Result GetCustomLabel(AAX_CTypeID selector, AAX_IString* label) const override
    {
        return guardedHostCall([&] { return Gui::GetCustomLabel(selector, label); });
    }
    // The override keyword ties the signature to the interface: if a parameter type changes there,
    // this stops compiling instead of quietly becoming a new function that the host never reaches.
    AAX_Result SetControlHighlightInfo(AAX_CParamID parameterID, AAX_CBoolean highlighted,
                                       AAX_EHighlightColor colour) override
    {
        return guardedHostCall([&] { return Gui::SetControlHighlightInfo(parameterID, highlighted, colour); });
    }
};

} // namespace AAXClasses
