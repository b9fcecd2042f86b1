/*
 * Runs one effect instance from creation to audio and chunk storage. create() makes the parameters
 * object, lays out the algorithm context and initialises the module; after that process() only
 * swaps channel pointers and the frame count in that context before calling the module's
 * procedure. The parameter and chunk methods forward to the parameters object and report
 * AAX_ERROR_NULL_OBJECT, or an empty answer, until create() has obtained it. The context's slots
 * point into this object's own members, which is why it cannot be copied.
 */
#include "aax_host/HostedInstance.h"

#include "aax_host/HostString.h"

#include <array>
#include <cstring>

namespace aaxhost {

namespace {

constexpr std::int32_t kShortNameLength = 4;
// Upper bound of contexts in one processTogether() call. It allows a fixed array on the stack in
// place of an allocation on the audio thread.
constexpr std::size_t kMaxTogether = 16;

// Rounds bytes up to 64-bit words: 4 bytes give 1 word, 9 give 2. Zero gives 1, so the storage has
// a real address even for an empty field.
std::size_t wordsFor(std::uint32_t bytes)
{
    return bytes == 0 ? 1 : (bytes + 7) / 8;
}

// A component that does not declare the property counts as AAX_eStemFormat_None.
AAX_EStemFormat stemOf(const RecordingComponentDescriptor& component, AAX_EProperty property)
{
    return static_cast<AAX_EStemFormat>(
        static_cast<std::uint32_t>(component.property(property, static_cast<AAX_CPropertyValue>(AAX_eStemFormat_None))));
}

} // namespace

// Library, effect and component are kept as references and must outlive the instance. Nothing of
// the module is called here; that waits for create(), which can report failure.
HostedInstance::HostedInstance(ModuleLibrary& library, const RecordingEffectDescriptor& effect,
                               const RecordingComponentDescriptor& component, AAX_CSampleRate sampleRate)
    : library_(library),
      effect_(effect),
      component_(component),
      inputChannels_(AAX_StemFormatChannelCount(stemOf(component, AAX_eProperty_InputStemFormat))),
      outputChannels_(AAX_StemFormatChannelCount(stemOf(component, AAX_eProperty_OutputStemFormat))),
      context_(sampleRate, stemOf(component, AAX_eProperty_InputStemFormat),
               stemOf(component, AAX_eProperty_OutputStemFormat))
{
}

HostedInstance::~HostedInstance()
{
    if (parameters_ != nullptr)
    {
        // Only an object whose Initialize succeeded is uninitialised, but the reference is
        // released either way.
        if (initialized_)
            parameters_->Uninitialize();
        // Cleared before the release, so the context cannot hand out a pointer to an object that
        // may be gone.
        context_.setEffectParameters(nullptr);
        parameters_->Release();
    }
}

AAX_Result HostedInstance::create()
{
    void* proc = effect_.procPtr(kAAX_ProcPtrID_Create_EffectParameters);
    // A second call is refused, also after a failed Initialize, because parameters_ is set by
    // then.
    if (proc == nullptr || parameters_ != nullptr)
        return AAX_ERROR_NULL_OBJECT;
    IACFUnknown* created = nullptr;
    const AAX_Result made = library_.createObject(kAAX_ProcPtrID_Create_EffectParameters, proc, &created);
    if (made != AAX_SUCCESS || created == nullptr)
        return made != AAX_SUCCESS ? made : AAX_ERROR_NULL_OBJECT;
    void* found = nullptr;
    const AAX_Result queried = created->QueryInterface(kAAX_IID_EffectParameters, &found);
    created->Release(); // the interface's reference is the one kept
    if (queried != AAX_SUCCESS || found == nullptr)
        return queried != AAX_SUCCESS ? queried : AAX_ERROR_NULL_OBJECT;
    parameters_ = static_cast<AAX_IACFEffectParameters*>(found);
    unknown_ = parameters_;
    // Set before Initialize so that the module can already find its parameters object through the
    // context.
    context_.setEffectParameters(unknown_);
    // Must come before Initialize: the context refuses packets for a field without storage, and
    // the module may post some while it initialises.
    buildContext();
    const AAX_Result initialised = parameters_->Initialize(&context_);
    if (initialised != AAX_SUCCESS)
        return initialised;
    initialized_ = true;
    // The module fills its private data only once it is initialised. The size passed is the
    // declared one in bytes, not the rounded storage. A component without such a field is finished
    // at this point.
    if (const FieldRecord* field = component_.field(FieldKind::PrivateData))
        return parameters_->ResetFieldData(field->index, privateData_.data(), field->size);
    return AAX_SUCCESS;
}

void HostedInstance::buildContext()
{
    // One slot per index up to the highest declared; indexes the module left out stay null.
    fields_.assign(static_cast<std::size_t>(component_.contextSlots()), nullptr);
    // At least one entry, so an effect without inputs still gets a valid array holding a single
    // null channel pointer.
    inputPointers_.assign(static_cast<std::size_t>(inputChannels_ > 0 ? inputChannels_ : 1), nullptr);
    outputPointers_.assign(static_cast<std::size_t>(outputChannels_ > 0 ? outputChannels_ : 1), nullptr);
    for (const FieldRecord& field : component_.fields())
    {
        // A reference to the slot, so the assignments below write into fields_ itself.
        void*& slot = fields_[static_cast<std::size_t>(field.index)];
        switch (field.kind)
        {
        // The slot holds the address of the pointer array, not of any audio. The vector must not
        // be resized afterwards; prepareBlock() only overwrites its entries.
        case FieldKind::AudioIn: slot = inputPointers_.data(); break;
        case FieldKind::AudioOut: slot = outputPointers_.data(); break;
        case FieldKind::BufferLength: slot = &bufferLength_; break;
        case FieldKind::DataInPort:
            port_.assign(wordsFor(field.size), 0);
            slot = port_.data();
            // Attached with the declared size, so a packet cannot spill into the padding added by
            // rounding to words.
            context_.attachPort(field.index, port_.data(), field.size);
            break;
        case FieldKind::PrivateData:
            privateData_.assign(wordsFor(field.size), 0);
            slot = privateData_.data();
            break;
        }
    }
}

std::int32_t HostedInstance::parameterCount() const
{
    std::int32_t count = 0;
    if (parameters_ != nullptr)
        parameters_->GetNumberOfParameters(&count);
    return count;
}

std::string HostedInstance::parameterID(std::int32_t index) const
{
    HostString id;
    if (parameters_ != nullptr)
        parameters_->GetParameterIDFromIndex(index, &id);
    return id.str();
}

std::string HostedInstance::masterBypassID() const
{
    HostString id;
    if (parameters_ != nullptr)
        parameters_->GetMasterBypassParameter(&id);
    return id.str();
}

AAX_Result HostedInstance::info(const std::string& id, ParameterInfo* info) const
{
    if (parameters_ == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    const char* pid = id.c_str();
    HostString name, shortName, unit, text;
    AAX_CBoolean automatable = 0;
    // The name query decides: if it fails, the result is returned and the caller's struct is left
    // untouched. The results of the later queries are ignored, and texts the module does not
    // supply come out empty.
    AAX_Result result = parameters_->GetParameterName(pid, &name);
    if (result != AAX_SUCCESS)
        return result;
    parameters_->GetParameterNameOfLength(pid, &shortName, kShortNameLength);
    parameters_->GetParameterUnit(pid, &unit);
    // Written straight into the caller's struct, so a query that writes nothing leaves the
    // previous value there.
    parameters_->GetParameterNormalizedValue(pid, &info->value);
    parameters_->GetParameterValueString(pid, &text, 0);
    parameters_->GetParameterNumberOfSteps(pid, &info->steps);
    parameters_->GetParameterType(pid, &info->type);
    parameters_->GetParameterIsAutomatable(pid, &automatable);
    info->id = id;
    info->name = name.str();
    info->shortName = shortName.str();
    info->unit = unit.str();
    info->valueText = text.str();
    info->automatable = automatable != 0;
    return AAX_SUCCESS;
}

AAX_Result HostedInstance::setValue(const std::string& id, double normalizedValue)
{
    if (parameters_ == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    return parameters_->SetParameterNormalizedValue(id.c_str(), normalizedValue);
}

AAX_Result HostedInstance::value(const std::string& id, double* normalizedValue) const
{
    if (parameters_ == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    return parameters_->GetParameterNormalizedValue(id.c_str(), normalizedValue);
}

AAX_Result HostedInstance::nameOfLength(const std::string& id, std::int32_t length, std::string* name) const
{
    if (parameters_ == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // The text is copied out even on failure, so the caller's string is then replaced by whatever
    // the module set, or emptied.
    HostString text;
    const AAX_Result result = parameters_->GetParameterNameOfLength(id.c_str(), &text, length);
    *name = text.str();
    return result;
}

AAX_Result HostedInstance::valueString(const std::string& id, std::int32_t maxLength, std::string* text) const
{
    if (parameters_ == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    HostString answer;
    const AAX_Result result = parameters_->GetParameterValueString(id.c_str(), &answer, maxLength);
    *text = answer.str();
    return result;
}

AAX_Result HostedInstance::stringFromValue(const std::string& id, double normalizedValue, std::int32_t maxLength,
                                           std::string* text) const
{
    if (parameters_ == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    HostString answer;
    const AAX_Result result = parameters_->GetParameterStringFromValue(id.c_str(), normalizedValue, &answer, maxLength);
    *text = answer.str();
    return result;
}

AAX_Result HostedInstance::valueFromString(const std::string& id, const std::string& text,
                                           double* normalizedValue) const
{
    if (parameters_ == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // The interface takes the output pointer before the text, the reverse of this method's order.
    return parameters_->GetParameterValueFromString(id.c_str(), normalizedValue, text.c_str());
}

AAX_Result HostedInstance::setBypass(bool on)
{
    const std::string id = masterBypassID();
    // The id is empty when the module names no bypass parameter and also before create(), so both
    // cases give this error.
    if (id.empty())
        return AAX_ERROR_INVALID_PARAMETER_ID;
    return setValue(id, on ? 1.0 : 0.0);
}

void HostedInstance::prepareBlock(float* const* inputs, float* const* outputs, std::int32_t frames)
{
    // Copies pointers, not samples. The caller must supply at least as many channels as the
    // configuration has, and the buffers must stay valid until the procedure returns.
    for (std::int32_t c = 0; c < inputChannels_; ++c)
        inputPointers_[static_cast<std::size_t>(c)] = inputs[c];
    for (std::int32_t c = 0; c < outputChannels_; ++c)
        outputPointers_[static_cast<std::size_t>(c)] = outputs[c];
    bufferLength_ = frames;
}

void HostedInstance::process(float* const* inputs, float* const* outputs, std::int32_t frames)
{
    // Before create() there are no fields, so the call returns quietly and the output buffers keep
    // their content.
    if (component_.processProcs().empty() || fields_.empty())
        return;
    prepareBlock(inputs, outputs, frames);
    // The procedure takes a range of contexts as begin and end, the end being one past the last:
    // contexts and contexts + 1 for a single instance.
    void* const contexts[1] = {fields_.data()};
    context_.beginBlock();
    component_.processProcs().front().proc(contexts, contexts + 1);
    context_.endBlock();
}

void HostedInstance::processTogether(const std::vector<HostedInstance*>& instances,
                                     const std::vector<float* const*>& inputs,
                                     const std::vector<float* const*>& outputs, std::int32_t frames)
{
    std::array<void*, kMaxTogether> contexts{};
    std::size_t count = 0;
    // inputs and outputs are read at the same position as instances and need an entry for each one
    // used. With 20 instances the loop stops after 16, and the last four are not rendered by this
    // call.
    for (std::size_t i = 0; i < instances.size() && count < kMaxTogether; ++i)
    {
        instances[i]->prepareBlock(inputs[i], outputs[i], frames);
        contexts[count++] = instances[i]->fields_.data();
    }
    if (count == 0 || instances.front()->component_.processProcs().empty())
        return;
    // Every context begins its block before the shared call and ends it after, because packets
    // posted to any of them meanwhile must wait for the next block. The first instance's procedure
    // renders them all, so the instances should share one component's field layout.
    for (std::size_t i = 0; i < count; ++i)
        instances[i]->context_.beginBlock();
    instances.front()->component_.processProcs().front().proc(contexts.data(), contexts.data() + count);
    for (std::size_t i = 0; i < count; ++i)
        instances[i]->context_.endBlock();
}

std::int32_t HostedInstance::bypassWord() const
{
    std::int32_t word = 0;
    // The port holds at least one 64-bit word once built, so reading four bytes stays inside it.
    // Before that the answer is 0.
    if (!port_.empty())
        std::memcpy(&word, port_.data(), sizeof word);
    return word;
}

std::vector<AAX_CTypeID> HostedInstance::chunkIDs() const
{
    std::vector<AAX_CTypeID> ids;
    std::int32_t count = 0;
    if (parameters_ == nullptr || parameters_->GetNumberOfChunks(&count) != AAX_SUCCESS)
        return ids;
    for (std::int32_t i = 0; i < count; ++i)
    {
        AAX_CTypeID id = 0;
        // An index whose query fails is skipped, so a position in the result need not equal the
        // module's chunk index.
        if (parameters_->GetChunkIDFromIndex(i, &id) == AAX_SUCCESS)
            ids.push_back(id);
    }
    return ids;
}

AAX_Result HostedInstance::saveChunk(AAX_CTypeID chunkID, std::vector<std::uint8_t>* data) const
{
    if (parameters_ == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    std::uint32_t size = 0;
    AAX_Result result = parameters_->GetChunkSize(chunkID, &size);
    if (result != AAX_SUCCESS)
        return result;
    // Room for the chunk's header and data, in 64-bit words to keep the header aligned. A record
    // of 45 bytes takes 6 words, 48 bytes.
    std::vector<std::uint64_t> record((AAX_ChunkRecordSize(size) + 7) / 8, 0);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
    result = parameters_->GetChunk(chunkID, chunk);
    if (result != AAX_SUCCESS)
        return result;
    // The module may fill less than it announced, but not more: with 100 announced, 80 is accepted
    // and 120 refused. Checked before copying, so a wrong size never reads past the record and the
    // caller's data stays unchanged.
    if (chunk->fSize < 0 || static_cast<std::uint32_t>(chunk->fSize) > size)
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(chunk->fData);
    data->assign(bytes, bytes + chunk->fSize);
    return AAX_SUCCESS;
}

AAX_Result HostedInstance::loadChunk(AAX_CTypeID chunkID, const std::vector<std::uint8_t>& data)
{
    if (parameters_ == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // Zero-filled, so header fields other than the size and id set below reach the module as 0.
    std::vector<std::uint64_t> record((AAX_ChunkRecordSize(data.size()) + 7) / 8, 0);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
    chunk->fSize = static_cast<std::int32_t>(data.size());
    chunk->fChunkID = chunkID;
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!data.empty())
        std::memcpy(chunk->fData, data.data(), data.size());
    return parameters_->SetChunk(chunkID, chunk);
}

} // namespace aaxhost
