/*
 * Translates the host's parameter, chunk and transport calls into calls on one
 * juce::AudioProcessor. The constructor creates the processor, and EffectInit must then configure
 * it before the parameters are registered. A core parameter's identifier is its decimal index,
 * which coreIndexOf parses back; identifiers it rejects, such as the master bypass, are left to
 * the base class. Values go to the core in UpdateParameterNormalizedValue and come back in
 * audioProcessorParameterChanged. GetChunkSize and GetChunk share temporaryState, so the size
 * reported and the bytes copied come from one snapshot.
 */
#include "glue/JuceAAX_Processor.h"

#include "AAX_CBinaryDisplayDelegate.h"
#include "AAX_CBinaryTaperDelegate.h"
#include "AAX_CParameter.h"
#include "AAX_CUnitDisplayDelegateDecorator.h"
#include "glue/HostBoundary.h"
#include "processor/PluginFactory.h"
#include "processor/TolvarAudioProcessor.h"
#include "sdk/AAX_CLinearTaperNoRounding.h"
#include "sdk/AAX_CVST_Bound_DisplayDelegate.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace AAXClasses {

namespace {

// Room for the longest 32-bit index: "-2147483648" takes 11 characters plus the terminator.
constexpr std::size_t kIdentifierCapacity = 16;

// A new processor records the wrapper type that is current while it is
// constructed.
juce::AudioProcessor* createProcessorAsAAX()
{
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_AAX;
    juce::AudioProcessor* created = nullptr;
    try
    {
        created = createPluginFilter();
    }
    catch (...)
    {
        // The wrapper type is global, so it is put back on the throwing path too; otherwise later
        // processors would record AAX as well.
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Undefined;
        throw;
    }
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Undefined;
    return created;
}

void identifierOf(int index, char (&text)[kIdentifierCapacity])
{
    std::snprintf(text, sizeof text, "%d", index);
}

} // namespace

JuceAAX_Processor::JuceAAX_Processor()
{
    processor.reset(createProcessorAsAAX());
    // A constructor cannot return failure, so the object is left without a processor and Create
    // checks for that.
    if (processor == nullptr)
        return;
    processor->setPlayHead(this);
    processor->addListener(this);
    // Index 0 belongs to the base class's chunk; the state chunk follows at 1, which makes
    // GetNumberOfChunks report 2.
    chunkIndex = 1;
}

JuceAAX_Processor::~JuceAAX_Processor()
{
    temporaryState.reset();
    channelList.clear();
    midiBuffer.clear();
    if (processor != nullptr)
    {
        // The processor holds plain pointers to this object, so both are withdrawn before it is
        // destroyed and cannot be called during teardown.
        processor->removeListener(this);
        processor->setPlayHead(nullptr);
    }
    processor.reset();
}

AAX_CEffectParameters* JuceAAX_Processor::Create()
{
    try
    {
        auto object = std::make_unique<GuardedEffectParameters<JuceAAX_Processor>>();
        if (object->processor == nullptr)
            return nullptr;
        // Ownership passes to the caller; until here an early return or an exception deletes the
        // object.
        return object.release();
    }
    catch (...)
    {
        return nullptr;
    }
}

TolvarAudioProcessor* JuceAAX_Processor::tolvarProcessor() const noexcept
{
    return dynamic_cast<TolvarAudioProcessor*>(processor.get());
}

AAX_Result JuceAAX_Processor::EffectInit()
{
    if (mController != nullptr)
        mController->GetSampleRate(&sampleRate);

    AAX_EStemFormat inputFormat = AAX_eStemFormat_None;
    AAX_EStemFormat outputFormat = AAX_eStemFormat_None;
    if (mController != nullptr)
    {
        mController->GetInputStemFormat(&inputFormat);
        mController->GetOutputStemFormat(&outputFormat);
    }
    // Channel counts, rate and block size are set before prepareToPlay, so the processor prepares
    // for the right layout. The latency is read afterwards because preparing may change it.
    processor->setPlayConfigDetails(AAX_StemFormatChannelCount(inputFormat), AAX_StemFormatChannelCount(outputFormat),
                                    sampleRate, lastBufferSize);
    processor->prepareToPlay(sampleRate, lastBufferSize);
    if (mController != nullptr)
        mController->SetSignalLatency(processor->getLatencySamples());

    addMasterBypassParameter();
    // Sends bypass changes to the algorithm's kFieldBypass field. The core parameters need no
    // packet, since UpdateParameterNormalizedValue hands their values straight to the processor.
    mPacketDispatcher.RegisterPacket(kMasterBypassID, kFieldBypass);
    addAudioProcessorParameters();
    return AAX_SUCCESS;
}

void JuceAAX_Processor::addMasterBypassParameter()
{
    auto* bypass = new AAX_CParameter<bool>(kMasterBypassID, AAX_CString("Master Bypass"), false,
                                            AAX_CBinaryTaperDelegate<bool>(),
                                            AAX_CBinaryDisplayDelegate<bool>("bypass", "on"), true);
    bypass->AddShortenedName("Mast Byp");
    bypass->AddShortenedName("MstByp");
    bypass->AddShortenedName("MByp");
    bypass->SetNumberOfSteps(2);
    bypass->SetType(AAX_eParameterType_Discrete);
    // The parameter manager takes ownership, so nothing here deletes the object.
    mParameterManager.AddParameter(bypass);
}

// The index-based parameter methods of juce::AudioProcessor are deprecated; the warning is
// silenced up to the matching end macro.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

void JuceAAX_Processor::addAudioProcessorParameters()
{
    TolvarAudioProcessor* tolvar = tolvarProcessor();
    AEffect* coreEffect = tolvar != nullptr ? tolvar->coreEffect : nullptr;
    const int count = processor->getNumParameters();
    for (int i = 0; i < count; ++i)
    {
        // Zero-filled, so the unit is an empty string when the processor is not a
        // TolvarAudioProcessor.
        char unit[kUnitBufferSize] = {};
        if (tolvar != nullptr)
            tolvar->getCoreParameterLabel(i, unit);
        const juce::String name = processor->getParameterName(i, kParameterNameLength);

        // The parameter clones its taper and display delegates, so these locals may go out of
        // scope with each iteration.
        const AAX_CVST_Bound_DisplayDelegate<float> coreDisplay(coreEffect, i);
        const AAX_CUnitDisplayDelegateDecorator<float> display(coreDisplay, AAX_CString(unit));
        const AAX_CLinearTaperNoRounding<float, -1> taper(0.0f, 1.0f);

        char identifier[kIdentifierCapacity];
        // The identifier must stay the plain decimal index: coreIndexOf and
        // audioProcessorParameterChanged both rely on it to match host parameters with core ones.
        identifierOf(i, identifier);
        const bool automatable = processor->isParameterAutomatable(i);
        const float defaultValue = processor->getParameterDefaultValue(i);

        auto* parameter = new AAX_CParameter<float>(identifier, AAX_CString(name.toRawUTF8()), defaultValue, taper,
                                                    display, automatable);
        parameter->AddShortenedName(AAX_CString(processor->getParameterName(i, kShortenedNameLength).toRawUTF8()));
        parameter->SetNumberOfSteps(kCoreParameterSteps);
        parameter->SetType(AAX_eParameterType_Continuous);
        mParameterManager.AddParameter(parameter);
    }
}

int JuceAAX_Processor::coreIndexOf(AAX_CParamID parameterID) const
{
    // strtol would accept leading spaces and signs, so the first character must be a digit.
    // "MasterBypassID" stops here and yields -1.
    if (parameterID == nullptr || *parameterID < '0' || *parameterID > '9')
        return -1;
    errno = 0;
    char* end = nullptr;
    const long index = std::strtol(parameterID, &end, 10);
    // Rejects overflow, trailing text and indices past the end. With 10 parameters "9" gives 9,
    // while "10" and "9x" give -1.
    if (errno != 0 || *end != '\0' || index > processor->getNumParameters() - 1)
        return -1;
    return static_cast<int>(index);
}

AAX_Result JuceAAX_Processor::GetMasterBypassParameter(AAX_IString* parameterID) const
{
    if (parameterID != nullptr)
        parameterID->Set(kMasterBypassID);
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_Processor::GetParameterNameOfLength(AAX_CParamID parameterID, AAX_IString* name,
                                                       std::int32_t length) const
{
    const int index = coreIndexOf(parameterID);
    // Parsing alone is not enough: "07" parses to 7 but matches no registered identifier, so it
    // goes to the base class.
    if (index < 0 || mParameterManager.GetParameterByID(parameterID) == nullptr)
        return AAX_CEffectParameters::GetParameterNameOfLength(parameterID, name, length);
    if (name != nullptr)
        name->Set(processor->getParameterName(index, length).toRawUTF8());
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_Processor::GetParameterNormalizedValue(AAX_CParamID parameterID, double* value) const
{
    // For core parameters the value is read from the processor itself, not from the host-side
    // parameter object, so the host sees what the core currently holds.
    const int index = coreIndexOf(parameterID);
    if (index < 0 || mParameterManager.GetParameterByID(parameterID) == nullptr)
        return AAX_CEffectParameters::GetParameterNormalizedValue(parameterID, value);
    if (value == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *value = processor->getParameter(index);
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_Processor::UpdateParameterNormalizedValue(AAX_CParamID parameterID, double value,
                                                             AAX_EUpdateSource source)
{
    // The base class must run first: it stores the value in the parameter object, from which the
    // core's value is read below.
    const AAX_Result result = AAX_CEffectParameters::UpdateParameterNormalizedValue(parameterID, value, source);
    if (result != AAX_SUCCESS)
        return result;
    const int index = coreIndexOf(parameterID);
    // The bypass yields -1 and ends here, having been handled by the base class alone.
    if (index >= 0)
        if (const AAX_IParameter* parameter = mParameterManager.GetParameterByID(parameterID))
            processor->setParameter(index, static_cast<float>(parameter->GetNormalizedValue()));
    return AAX_SUCCESS;
}

void JuceAAX_Processor::audioProcessorParameterChanged(juce::AudioProcessor*, int parameterIndex, float newValue)
{
    // Runs on whatever thread the core reports from, the audio thread
    // included: the identifier is formatted on the stack.
    char identifier[kIdentifierCapacity];
    identifierOf(parameterIndex, identifier);
    AAX_IParameter* parameter = mParameterManager.GetParameterByID(identifier);
    // Changes reported before EffectInit has registered the parameter find no object and are
    // dropped.
    if (parameter == nullptr)
        return;
    parameter->SetNormalizedValue(newValue);
    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->PostCurrentValue(identifier, parameter->GetNormalizedValue());
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

void JuceAAX_Processor::audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& details)
{
    // Only latency changes matter to the host here; the other details are ignored.
    if (details.latencyChanged && mController != nullptr)
        mController->SetSignalLatency(processor->getLatencySamples());
}

AAX_Result JuceAAX_Processor::GetNumberOfChunks(std::int32_t* count) const
{
    if (count == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *count = chunkIndex + 1;
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_Processor::GetChunkIDFromIndex(std::int32_t index, AAX_CTypeID* chunkID) const
{
    if (chunkID == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // With chunkIndex at 1, index 1 yields "All ", index 0 asks the base class, and index 2 or -1
    // yields a zero ID with an error.
    if (index == chunkIndex)
    {
        *chunkID = kStateChunkID;
        return AAX_SUCCESS;
    }
    if (index == 0)
        return AAX_CEffectParameters::GetChunkIDFromIndex(index, chunkID);
    *chunkID = 0;
    return AAX_ERROR_INVALID_CHUNK_INDEX;
}

AAX_Result JuceAAX_Processor::GetChunkSize(AAX_CTypeID chunkID, std::uint32_t* size) const
{
    if (chunkID != kStateChunkID)
        return AAX_CEffectParameters::GetChunkSize(chunkID, size);
    if (size == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // Discards any earlier snapshot, so the size describes the current state. The new one is kept
    // for GetChunk, which the host calls after allocating a chunk of this size.
    temporaryState.reset();
    processor->getStateInformation(temporaryState);
    *size = static_cast<std::uint32_t>(temporaryState.getSize());
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_Processor::GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const
{
    if (chunkID != kStateChunkID)
        return AAX_CEffectParameters::GetChunk(chunkID, chunk);
    if (chunk == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // Takes a snapshot only if none is waiting. Taking a second one could give a different length
    // from the size the host allocated for.
    if (temporaryState.getSize() == 0)
        processor->getStateInformation(temporaryState);
    chunk->fSize = static_cast<std::int32_t>(temporaryState.getSize());
    if (temporaryState.getSize() > 0)
        std::memcpy(chunk->fData, temporaryState.getData(), temporaryState.getSize());
    // Dropped once delivered, so a later GetChunk without a size query fetches the state anew
    // instead of returning an old one.
    temporaryState.reset();
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_Processor::SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk)
{
    if (chunkID != kStateChunkID)
        return AAX_CEffectParameters::SetChunk(chunkID, chunk);
    if (chunk == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    processor->setStateInformation(chunk->fData, chunk->fSize);
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_Processor::ResetFieldData(AAX_CFieldIndex field, void* data, std::uint32_t size) const
{
    // The field must have room for one pointer; other fields and smaller buffers go to the base
    // class.
    if (field != kFieldPrivateData || data == nullptr || size < sizeof(JuceAAX_Processor*))
        return AAX_CEffectParameters::ResetFieldData(field, data, size);
    std::memset(data, 0, size);
    // This override is const but process() is not, so the stored pointer has to be non-const. Only
    // the address is copied, and it is valid just as long as this object lives.
    auto* self = const_cast<JuceAAX_Processor*>(this);
    std::memcpy(data, &self, sizeof self);
    return AAX_SUCCESS;
}

// The block processing reads tempo, position and the playing state, and
// nothing else: only those are asked of the host, once per block.
juce::Optional<juce::AudioPlayHead::PositionInfo> JuceAAX_Processor::getPosition() const
{
    double bpm = 0.0;
    std::int64_t ticks = 0;
    bool playing = false;
    if (mTransport != nullptr)
    {
        // A failed query may have left something in the variable, so each one falls back to its
        // default. Without a transport the result is tempo 0, position 0 and stopped.
        if (mTransport->GetCurrentTempo(&bpm) != AAX_SUCCESS)
            bpm = 0.0;
        if (mTransport->GetCurrentTickPosition(&ticks) != AAX_SUCCESS)
            ticks = 0;
        if (mTransport->IsTransportPlaying(&playing) != AAX_SUCCESS)
            playing = false;
    }
    PositionInfo position;
    position.setBpm(bpm);
    // Both sides become double before dividing to keep fractions: half of kAAX_TicksPerQuarter
    // gives 0.5 quarter notes, where integer division would give 0.
    position.setPpqPosition(static_cast<double>(ticks) / static_cast<double>(kAAX_TicksPerQuarter));
    position.setIsPlaying(playing);
    return position;
}

} // namespace AAXClasses
