// The parameters object of one plug-in instance: it owns the processor,
// publishes its parameters to the host, carries the state chunk "All " and
// runs the host's audio blocks through the processor.
#pragma once

#include "AAX_CEffectParameters.h"
#include "glue/AlgorithmContext.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class TolvarAudioProcessor;

namespace AAXClasses {

constexpr const char* kMasterBypassID = "MasterBypassID";
constexpr AAX_CTypeID kStateChunkID = AAX_FourCC('A', 'l', 'l', ' ');
constexpr int kInitialBufferSize = 1024;
constexpr std::uint32_t kCoreParameterSteps = 100;
constexpr int kParameterNameLength = 31;
constexpr int kShortenedNameLength = 4;
constexpr int kUnitBufferSize = 64;

class JuceAAX_Processor : public AAX_CEffectParameters,
                          public juce::AudioPlayHead,
                          public juce::AudioProcessorListener
{
public:
    JuceAAX_Processor();
    ~JuceAAX_Processor() override;

    // The registered creation procedure; null when the object or its
    // processor cannot be made.
    static AAX_CEffectParameters* Create();

    AAX_Result EffectInit() override;
    AAX_Result GetMasterBypassParameter(AAX_IString* parameterID) const override;
    AAX_Result GetParameterNameOfLength(AAX_CParamID parameterID, AAX_IString* name,
                                        std::int32_t length) const override;
    AAX_Result GetParameterNormalizedValue(AAX_CParamID parameterID, double* value) const override;
    AAX_Result UpdateParameterNormalizedValue(AAX_CParamID parameterID, double value,
                                              AAX_EUpdateSource source) override;

    AAX_Result GetNumberOfChunks(std::int32_t* count) const override;
    AAX_Result GetChunkIDFromIndex(std::int32_t index, AAX_CTypeID* chunkID) const override;
    AAX_Result GetChunkSize(AAX_CTypeID chunkID, std::uint32_t* size) const override;
    AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const override;
    AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) override;

    // Writes this object's address into the private data field.
    AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, std::uint32_t size) const override;

    // juce::AudioPlayHead: the host transport.
    juce::Optional<juce::AudioPlayHead::PositionInfo> getPosition() const override;

    // juce::AudioProcessorListener
    void audioProcessorParameterChanged(juce::AudioProcessor* source, int parameterIndex, float newValue) override;
    void audioProcessorChanged(juce::AudioProcessor* source, const ChangeDetails& details) override;

    juce::AudioProcessor& getPluginInstance() const noexcept { return *processor; }
    // The processor as the module's own class, or null.
    TolvarAudioProcessor* tolvarProcessor() const noexcept;

    // One context of the native process procedure. Allocates nothing.
    void process(const JuceAlgorithmContext& context);

private:
    void addAudioProcessorParameters();
    void addMasterBypassParameter();
    // The processor's parameter index of a decimal identifier, or -1.
    int coreIndexOf(AAX_CParamID parameterID) const;

    juce::ScopedJuceInitialiser_GUI guiInitialiser;
    std::unique_ptr<juce::AudioProcessor> processor;
    juce::MidiBuffer midiBuffer;
    juce::Array<float*> channelList;
    std::int32_t chunkIndex = 0;
    AAX_CSampleRate sampleRate = 0.0f;
    int lastBufferSize = kInitialBufferSize;
    mutable juce::MemoryBlock temporaryState;

    JUCE_DECLARE_NON_COPYABLE(JuceAAX_Processor)
};

} // namespace AAXClasses
