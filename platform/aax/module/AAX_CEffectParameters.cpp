/*
 * Answers the host's questions about an effect's parameters, and saves and restores their values.
 * Lookups go through mParameterManager. A value set by the host or read from a chunk passes
 * through UpdateParameterNormalizedValue, which stores it and then dispatches its packets.
 * Initialize comes first: it finds the controller and prepares the dispatcher before it calls
 * EffectInit, where the derived class adds its parameters and routes. ControlsState and
 * RestoreControlsState write and read one byte layout, and the chunk methods wrap them in the
 * host's record.
 */
#include "AAX_CEffectParameters.h"

#include "HostController.h"

#include <cstring>
#include <string>

namespace {

// A null out is passed over without an error, so the text getters succeed without one, while the
// getters built on ReadParameter return AAX_ERROR_NULL_OBJECT.
void SetText(AAX_IString* out, const char* text)
{
    if (out != nullptr)
        out->Set(text);
}

// Most significant byte first, whatever the machine's own order: a count of 2 is appended as 0, 0,
// 0, 2. The cast keeps the low 8 bits of each shifted value.
void PutUint32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Same order as PutUint32 over eight bytes: the double 1.0 has the bits 0x3FF0000000000000 and is
// appended as 3F F0 and six zero bytes.
void PutUint64(std::vector<std::uint8_t>& bytes, std::uint64_t value)
{
    for (int shift = 56; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Reverses PutUint64: each step moves the earlier bytes up by 8 bits and puts the next one at the
// bottom. The caller must have checked that eight bytes are there.
std::uint64_t GetUint64(const std::uint8_t* bytes)
{
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// The bytes are widened before the shift; left as they are they would become signed int, and a
// first byte of 0x80 or more shifted by 24 would not fit. Four bytes must be readable.
std::uint32_t GetUint32(const std::uint8_t* bytes)
{
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8)
           | std::uint32_t(bytes[3]);
}

// Fills out from the parameter of the identifier; the SDK's results for an
// unknown identifier and for a missing out.
template <typename Out, typename Read>
AAX_Result ReadParameter(const AAX_CParameterManager& manager, AAX_CParamID parameterID, Out* out, Read read)
{
    // The lookup precedes the check of out, so an unknown identifier with a null out reports the
    // identifier.
    const AAX_IParameter* parameter = manager.GetParameterByID(parameterID);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    if (out == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *out = read(*parameter);
    return AAX_SUCCESS;
}

} // namespace

AAX_Result AAX_CEffectParameters::Initialize(IACFUnknown* hostContext)
{
    AAX_IController* controller = AAX_FindController(hostContext);
    if (controller == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    mController = controller;
    void* automation = nullptr;
    // The automation delegate is optional: a host that does not answer it leaves the member as it
    // was, and initialisation goes on.
    if (hostContext->QueryInterface(kAAX_IID_AutomationDelegate, &automation) == AAX_SUCCESS)
        mAutomationDelegate = static_cast<AAX_IAutomationDelegate*>(automation);
    mTransport = mController->GetTransport();
    // Must precede EffectInit, because RegisterPacket posts straight away and would return
    // AAX_ERROR_NOT_INITIALIZED on an unprepared dispatcher. The manager may still be empty here,
    // as the dispatcher looks parameters up only when it posts.
    mPacketDispatcher.Initialize(mController, &mParameterManager);
    // The derived class's result becomes the result of the whole initialisation.
    return EffectInit();
}

AAX_Result AAX_CEffectParameters::Uninitialize()
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::NotificationReceived(AAX_CTypeID, const void*, std::uint32_t)
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfParameters(std::int32_t* count) const
{
    if (count == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *count = mParameterManager.NumParameters();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetMasterBypassParameter(AAX_IString* parameterID) const
{
    SetText(parameterID, "");
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIndex(AAX_CParamID parameterID, std::int32_t* index) const
{
    if (index == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *index = mParameterManager.GetParameterIndex(parameterID);
    // For an unknown identifier index has already been set to -1 when the error is returned.
    return *index >= 0 ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::GetParameterIDFromIndex(std::int32_t index, AAX_IString* parameterID) const
{
    // GetParameter gives null for a negative index as well as for one past the end, so one check
    // covers both.
    const AAX_IParameter* parameter = mParameterManager.GetParameter(index);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_INDEX;
    SetText(parameterID, parameter->Identifier());
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterName(AAX_CParamID parameterID, AAX_IString* name) const
{
    const AAX_IParameter* parameter = mParameterManager.GetParameterByID(parameterID);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    SetText(name, parameter->Name().Get());
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNameOfLength(AAX_CParamID parameterID, AAX_IString* name,
                                                           std::int32_t length) const
{
    const AAX_IParameter* parameter = mParameterManager.GetParameterByID(parameterID);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    SetText(name, parameter->GetShortenedName(length).Get());
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterUnit(AAX_CParamID parameterID, AAX_IString* unit) const
{
    const AAX_IParameter* parameter = mParameterManager.GetParameterByID(parameterID);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    SetText(unit, parameter->Unit().Get());
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIsAutomatable(AAX_CParamID parameterID,
                                                            AAX_CBoolean* automatable) const
{
    return ReadParameter(mParameterManager, parameterID, automatable,
                         [](const AAX_IParameter& p) { return static_cast<AAX_CBoolean>(p.Automatable() ? 1 : 0); });
}

AAX_Result AAX_CEffectParameters::GetParameterNumberOfSteps(AAX_CParamID parameterID, std::int32_t* steps) const
{
    return ReadParameter(mParameterManager, parameterID, steps,
                         [](const AAX_IParameter& p) { return static_cast<std::int32_t>(p.GetNumberOfSteps()); });
}

AAX_Result AAX_CEffectParameters::GetParameterType(AAX_CParamID parameterID, AAX_EParameterType* type) const
{
    return ReadParameter(mParameterManager, parameterID, type,
                         [](const AAX_IParameter& p) { return p.GetType(); });
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalizedValue(AAX_CParamID parameterID,
                                                                     double* value) const
{
    return ReadParameter(mParameterManager, parameterID, value,
                         [](const AAX_IParameter& p) { return p.GetNormalizedDefaultValue(); });
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue(AAX_CParamID parameterID, double* value) const
{
    return ReadParameter(mParameterManager, parameterID, value,
                         [](const AAX_IParameter& p) { return p.GetNormalizedValue(); });
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue(AAX_CParamID parameterID, double value)
{
    return UpdateParameterNormalizedValue(parameterID, value, AAX_eUpdateSource_Parameter);
}

AAX_Result AAX_CEffectParameters::GetParameterValueString(AAX_CParamID parameterID, AAX_IString* text,
                                                          std::int32_t maxLength) const
{
    double value = 0.0;
    // Reads the current value and formats it through GetParameterStringFromValue, so current and
    // hypothetical values get their text the same way. An unknown identifier already ends here.
    const AAX_Result result = GetParameterNormalizedValue(parameterID, &value);
    if (result != AAX_SUCCESS)
        return result;
    return GetParameterStringFromValue(parameterID, value, text, maxLength);
}

AAX_Result AAX_CEffectParameters::GetParameterStringFromValue(AAX_CParamID parameterID, double normalizedValue,
                                                              AAX_IString* text, std::int32_t maxLength) const
{
    const AAX_IParameter* parameter = mParameterManager.GetParameterByID(parameterID);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    // The text goes into a local first, so the host's string is left alone when the conversion
    // fails.
    AAX_CString valueText;
    if (!parameter->GetNormalizedValueString(normalizedValue, maxLength, &valueText))
        return AAX_ERROR_INVALID_STRING_CONVERSION;
    SetText(text, valueText.Get());
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterValueFromString(AAX_CParamID parameterID, double* normalizedValue,
                                                              const char* text) const
{
    const AAX_IParameter* parameter = mParameterManager.GetParameterByID(parameterID);
    // When both are wrong the unknown identifier is reported, as in ReadParameter.
    if (parameter == nullptr || normalizedValue == nullptr)
        return parameter == nullptr ? AAX_ERROR_INVALID_PARAMETER_ID : AAX_ERROR_NULL_OBJECT;
    if (!parameter->GetNormalizedValueFromString(AAX_CString(text), normalizedValue))
        return AAX_ERROR_INVALID_STRING_CONVERSION;
    return AAX_SUCCESS;
}

// The common path of host edits and chunk restores. The update source is not looked at, so both
// have the same effect.
AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedValue(AAX_CParamID parameterID, double value,
                                                                 AAX_EUpdateSource)
{
    AAX_IParameter* parameter = mParameterManager.GetParameterByID(parameterID);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    // The value must be stored before the dispatch, which reads it back from the parameter instead
    // of taking it as an argument. The result tells whether the parameter was found, not how the
    // posts went.
    parameter->SetNormalizedValue(value);
    mPacketDispatcher.Dispatch(parameterID);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChunks(std::int32_t* count) const
{
    if (count == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *count = 1;
    return AAX_SUCCESS;
}

// Index 0 is the only valid one; another index sets chunkID to 0 besides returning the error.
AAX_Result AAX_CEffectParameters::GetChunkIDFromIndex(std::int32_t index, AAX_CTypeID* chunkID) const
{
    if (chunkID == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *chunkID = index == 0 ? kAAX_ControlsChunkID : 0;
    return index == 0 ? AAX_SUCCESS : AAX_ERROR_INVALID_CHUNK_INDEX;
}

// Builds the whole state just to count its bytes. The size leaves out the record's 56-byte header:
// for two parameters named first and second it is 4 + 14 + 15 = 33.
AAX_Result AAX_CEffectParameters::GetChunkSize(AAX_CTypeID chunkID, std::uint32_t* size) const
{
    if (size == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    if (chunkID != kAAX_ControlsChunkID)
        return AAX_ERROR_INVALID_CHUNK_ID;
    *size = static_cast<std::uint32_t>(ControlsState().size());
    return AAX_SUCCESS;
}

// The caller provides the record, with room for the header and for the number of bytes
// GetChunkSize reported. The manufacturer, product and plug-in identifiers are left as the caller
// set them.
AAX_Result AAX_CEffectParameters::GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const
{
    if (chunk == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    if (chunkID != kAAX_ControlsChunkID)
        return AAX_ERROR_INVALID_CHUNK_ID;
    // The size depends only on the identifiers, so it matches the size
    // that GetChunkSize reported.
    const std::vector<std::uint8_t> state = ControlsState();
    chunk->fSize = static_cast<std::int32_t>(state.size());
    chunk->fVersion = kAAX_ControlsChunkVersion;
    chunk->fChunkID = kAAX_ControlsChunkID;
    // Clearing the 32 bytes first leaves no old characters behind the name and ends it with a zero
    // as long as it is shorter than the field.
    std::memset(chunk->fName, 0, sizeof chunk->fName);
    std::memcpy(chunk->fName, kAAX_ControlsChunkName, std::strlen(kAAX_ControlsChunkName));
    if (!state.empty())
        std::memcpy(chunk->fData, state.data(), state.size());
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk)
{
    if (chunk == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    if (chunkID != kAAX_ControlsChunkID)
        return AAX_ERROR_INVALID_CHUNK_ID;
    // Checked before the cast below, which would turn -1 into the largest std::size_t and defeat
    // the bounds checks of the restore.
    if (chunk->fSize < 0)
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    return RestoreControlsState(reinterpret_cast<const std::uint8_t*>(chunk->fData),
                                static_cast<std::size_t>(chunk->fSize));
}

AAX_Result AAX_CEffectParameters::ResetFieldData(AAX_CFieldIndex, void* data, std::uint32_t size) const
{
    if (data == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // The default start state of a field is all zero bytes; size must not exceed the memory behind
    // data.
    std::memset(data, 0, size);
    return AAX_SUCCESS;
}

// Controls state, big-endian: the parameter count (32 bits), then per
// parameter the identifier's length (8 bits), its characters and the
// normalized value as a 64-bit IEEE double.
std::vector<std::uint8_t> AAX_CEffectParameters::ControlsState() const
{
    std::vector<std::uint8_t> bytes;
    const std::int32_t count = mParameterManager.NumParameters();
    PutUint32(bytes, static_cast<std::uint32_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
    {
        const AAX_IParameter* parameter = mParameterManager.GetParameter(i);
        // The length is stored in a single byte, so at most 255 characters are written and the
        // length matches the characters that follow.
        const std::string identifier = std::string(parameter->Identifier()).substr(0, 255);
        bytes.push_back(static_cast<std::uint8_t>(identifier.size()));
        bytes.insert(bytes.end(), identifier.begin(), identifier.end());
        double value = 0.0;
        GetParameterNormalizedValue(parameter->Identifier(), &value);
        std::uint64_t bits = 0;
        // Copies the bit pattern instead of converting the number, so the restored double is
        // exactly the saved one.
        std::memcpy(&bits, &value, sizeof bits);
        PutUint64(bytes, bits);
    }
    return bytes;
}

// Unknown identifiers are stepped over; a record that runs past the data
// ends the restore with AAX_ERROR_INCORRECT_CHUNK_SIZE.
AAX_Result AAX_CEffectParameters::RestoreControlsState(const std::uint8_t* data, std::size_t size)
{
    // The count itself takes four bytes and must be complete before it is read.
    if (size < 4)
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    // The count is data and is not trusted to match the size: one that is too large ends in the
    // size error at the first missing record. Records are applied as they are read, so values set
    // before that point stay set.
    const std::uint32_t count = GetUint32(data);
    std::size_t at = 4;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        if (at + 1 > size)
            return AAX_ERROR_INCORRECT_CHUNK_SIZE;
        const std::size_t length = data[at++];
        // One check covers the identifier and the value behind it. For a first record named first,
        // at is 5 here, so 5 + 5 + 8 = 18 bytes are needed.
        if (at + length + 8 > size)
            return AAX_ERROR_INCORRECT_CHUNK_SIZE;
        // Built from an explicit length, because the stored characters have no terminating zero.
        const std::string identifier(reinterpret_cast<const char*>(data + at), length);
        at += length;
        const std::uint64_t bits = GetUint64(data + at);
        at += 8;
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        // Goes through the normal update path, so a restored value also reaches the ports its
        // parameter is routed to.
        if (mParameterManager.GetParameterByID(identifier.c_str()) != nullptr)
            UpdateParameterNormalizedValue(identifier.c_str(), value, AAX_eUpdateSource_Chunk);
    }
    // Bytes left after the last counted record are not looked at.
    return AAX_SUCCESS;
}
