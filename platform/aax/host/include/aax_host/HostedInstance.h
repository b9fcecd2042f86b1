// One instance of an effect in one configuration, driven as an AAX host
// drives it: the parameters object created through the registered
// procedure, initialised with the instance's context, fed algorithm
// contexts block by block, asked for its parameters and chunks.
#pragma once

#include "AAX_IACFEffectParameters.h"
#include "aax_host/InstanceHostContext.h"
#include "aax_host/ModuleLibrary.h"
#include "aax_host/RecordingEffectDescriptor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace aaxhost {

struct ParameterInfo
{
    std::string id;
    std::string name;
    std::string shortName; // the name of at most 4 characters
    std::string unit;
    double value = 0.0;    // normalized
    std::string valueText;
    std::int32_t steps = 0;
    AAX_EParameterType type = AAX_eParameterType_Continuous;
    bool automatable = false;
};

class HostedInstance
{
public:
    HostedInstance(ModuleLibrary& library, const RecordingEffectDescriptor& effect,
                   const RecordingComponentDescriptor& component, AAX_CSampleRate sampleRate);
    HostedInstance(const HostedInstance&) = delete;
    HostedInstance& operator=(const HostedInstance&) = delete;
    // Uninitialize and the host's reference released.
    ~HostedInstance();

    // Creates the parameters object, initialises it (EffectInit) and
    // resets the context's private data so the module can fill it.
    AAX_Result create();
    AAX_IACFEffectParameters* parameters() const { return parameters_; }
    IACFUnknown* unknown() const { return unknown_; }
    InstanceHostContext& context() { return context_; }
    const RecordingEffectDescriptor& effect() const { return effect_; }
    ModuleLibrary& library() { return library_; }

    std::int32_t inputChannels() const { return inputChannels_; }
    std::int32_t outputChannels() const { return outputChannels_; }

    // Parameters by identifier; failures answer the module's result.
    std::int32_t parameterCount() const;
    std::string parameterID(std::int32_t index) const;
    std::string masterBypassID() const;
    AAX_Result info(const std::string& id, ParameterInfo* info) const;
    AAX_Result setValue(const std::string& id, double normalizedValue);
    AAX_Result value(const std::string& id, double* normalizedValue) const;
    AAX_Result nameOfLength(const std::string& id, std::int32_t length, std::string* name) const;
    AAX_Result valueString(const std::string& id, std::int32_t maxLength, std::string* text) const;
    AAX_Result stringFromValue(const std::string& id, double normalizedValue, std::int32_t maxLength,
                               std::string* text) const;
    // The normalized value of a text typed for the parameter, as the
    // parameter's display reads it.
    AAX_Result valueFromString(const std::string& id, const std::string& text, double* normalizedValue) const;
    // Sets the master bypass parameter: 1 on, 0 off.
    AAX_Result setBypass(bool on);

    // One block: the host's channel pointers (as many as the configuration
    // has) into one context, the native process procedure called with it.
    // Allocates nothing.
    void process(float* const* inputs, float* const* outputs, std::int32_t frames);
    // Several instances' contexts in one call of the first one's procedure.
    static void processTogether(const std::vector<HostedInstance*>& instances, const std::vector<float* const*>& inputs,
                                const std::vector<float* const*>& outputs, std::int32_t frames);
    // The context as the module sees it, field pointers by index.
    void* const* contextFields() const { return fields_.data(); }
    std::int32_t bypassWord() const;
    const void* privateData() const { return privateData_.data(); }

    // Chunks: GetChunkSize then GetChunk; SetChunk.
    std::vector<AAX_CTypeID> chunkIDs() const;
    AAX_Result saveChunk(AAX_CTypeID chunkID, std::vector<std::uint8_t>* data) const;
    AAX_Result loadChunk(AAX_CTypeID chunkID, const std::vector<std::uint8_t>& data);

private:
    void buildContext();
    void prepareBlock(float* const* inputs, float* const* outputs, std::int32_t frames);

    ModuleLibrary& library_;
    const RecordingEffectDescriptor& effect_;
    const RecordingComponentDescriptor& component_;
    std::int32_t inputChannels_;
    std::int32_t outputChannels_;
    InstanceHostContext context_;
    IACFUnknown* unknown_ = nullptr;
    AAX_IACFEffectParameters* parameters_ = nullptr;
    bool initialized_ = false;

    std::vector<void*> fields_;
    std::vector<float*> inputPointers_;
    std::vector<float*> outputPointers_;
    std::int32_t bufferLength_ = 0;
    std::vector<std::uint64_t> port_;        // the data-in port's packet
    std::vector<std::uint64_t> privateData_; // the private data field
};

} // namespace aaxhost
