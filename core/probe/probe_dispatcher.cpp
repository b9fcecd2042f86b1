// The probe's dispatcher: records each call with what its ptr held and
// answers from the instance's shape and state.
#include "probe_instance.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace probe {
namespace {

constexpr std::size_t kEventRecordBytes = sizeof(VstMidiEvent);
static_assert(kEventRecordBytes == 32, "events are recorded as 32-byte records");
static_assert(kDisplayBufferBytes > kValueDisplayRequestSize, "a display buffer holds the whole request");

// Host requests that follow a call, made once the record lock is released so
// that a host that calls back into the probe finds it free.
enum class FollowUp
{
    None,
    RequestsInOpen,
    UpdateDisplay,
};

const ParameterShape& parameterShape(const Instance& instance, VstInt32 index)
{
    static const ParameterShape unnamed;
    return static_cast<std::size_t>(index) < instance.shape.parameters.size() ? instance.shape.parameters[index]
                                                                              : unnamed;
}

// A parameter that the shape does not describe is named after its index; one
// that it describes keeps its name, an empty one too.
std::string parameterName(const Instance& instance, VstInt32 index)
{
    return static_cast<std::size_t>(index) < instance.shape.parameters.size() ? instance.shape.parameters[index].name
                                                                              : "Param" + std::to_string(index);
}

void recordBytes(Call& call, const void* data, std::size_t count)
{
    call.byteCount = std::min(count, kMaxRecordedBytes);
    std::memcpy(call.bytes, data, call.byteCount);
}

void recordWritten(Call& call, const char* text)
{
    const std::size_t length = strnlen(text, kMaxWrittenText - 1);
    std::memcpy(call.writtenText, text, length);
    call.writtenText[length] = '\0';
}

// Writes a text that a shape gave, whole, the way a core copies its names.
void writeText(Call& call, void* ptr, const std::string& text)
{
    if (!ptr)
        return;
    std::memcpy(ptr, text.c_str(), text.size() + 1);
    recordWritten(call, text.c_str());
}

// A buffer that the probe is to fill: what it held on arrival is kept.
void recordArrival(Call& call, const void* ptr)
{
    if (ptr)
        recordBytes(call, ptr, kDisplayBufferBytes);
}

// The pointer variable that ptr addresses, as the host had set it.
void recordPointerArrival(Call& call, const void* ptr)
{
    if (ptr)
        recordBytes(call, ptr, sizeof(void*));
}

// A value text that the probe makes: never longer than kDisplayBufferBytes.
void writeValueText(Call& call, void* ptr, const char* format, float value)
{
    char text[kDisplayBufferBytes];
    std::snprintf(text, sizeof text, format, static_cast<double>(value));
    std::memcpy(ptr, text, std::strlen(text) + 1);
    recordWritten(call, text);
}

void answerDisplay(Instance& instance, Call& call, VstInt32 index, void* ptr)
{
    if (!ptr)
        return;
    recordArrival(call, ptr);
    if (!validParameter(instance, index))
        return;
    if (std::memcmp(ptr, kValueDisplayTag, kValueDisplayTagSize) == 0)
    {
        float carried = 0.0f;
        std::memcpy(&carried, static_cast<const char*>(ptr) + kValueDisplayValueOffset, sizeof carried);
        writeValueText(call, ptr, "%.4f", carried);
        return;
    }
    const ParameterShape& parameter = parameterShape(instance, index);
    if (!parameter.display.empty())
        writeText(call, ptr, parameter.display);
    else
        writeValueText(call, ptr, "%.3f", instance.values[index]);
}

VstIntPtr answerGetChunk(Instance& instance, void* ptr)
{
    void* address = nullptr;
    VstIntPtr length = 0;
    switch (instance.shape.chunk)
    {
    case ChunkAnswer::Bytes:
        // Refreshed only when the shape changed, so two requests in a row
        // hand out the same address.
        if (instance.chunkCopy != instance.shape.chunkBytes)
            instance.chunkCopy = instance.shape.chunkBytes;
        address = instance.chunkCopy.empty() ? nullptr : instance.chunkCopy.data();
        length = static_cast<VstIntPtr>(instance.chunkCopy.size());
        break;
    case ChunkAnswer::NullAddress:
        length = instance.shape.chunkNullLength;
        break;
    case ChunkAnswer::Empty:
        break;
    }
    if (ptr)
        *static_cast<void**>(ptr) = address;
    return length;
}

VstIntPtr answerEditGetRect(Instance& instance, void* ptr)
{
    if (!ptr)
        return 0;
    switch (instance.shape.rect)
    {
    case RectAnswer::Store:
        *static_cast<ERect**>(ptr) = &instance.shape.editorRect;
        return 1;
    case RectAnswer::StoreNull:
        *static_cast<ERect**>(ptr) = nullptr;
        return 0;
    case RectAnswer::Untouched:
        return 0;
    }
    return 0;
}

void recordEvents(Call& call, const void* ptr)
{
    if (!ptr)
        return;
    const VstEvents& list = *static_cast<const VstEvents*>(ptr);
    call.numEvents = list.numEvents;
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(std::max<VstInt32>(list.numEvents, 0)),
                                                    kMaxRecordedBytes / kEventRecordBytes);
    // The declared array holds two pointers; real lists carry numEvents.
    VstEvent* const* events = list.events;
    for (std::size_t i = 0; i < count; ++i)
        if (events[i])
            std::memcpy(call.bytes + i * kEventRecordBytes, events[i], kEventRecordBytes);
    call.byteCount = count * kEventRecordBytes;
}

VstIntPtr answerProperties(const Instance& instance, VstInt32 index, void* ptr)
{
    if (!ptr || !validParameter(instance, index))
        return 0;
    const ParameterShape& parameter = parameterShape(instance, index);
    if (!parameter.answersProperties)
        return 0;
    std::memcpy(ptr, &parameter.properties, sizeof parameter.properties);
    return 1;
}

VstIntPtr answer(Instance& instance, Call& call, FollowUp& followUp)
{
    const VstInt32 index = call.index;
    void* const ptr = call.ptr;
    switch (call.opcode)
    {
    case effOpen:
        followUp = FollowUp::RequestsInOpen;
        return 0;
    case effClose:
        instance.closed = true;
        return 0;
    case effSetProgram:
        if (call.value >= 0 && static_cast<std::size_t>(call.value) < instance.programNames.size())
            instance.program = static_cast<VstInt32>(call.value);
        if (instance.shape.updateDisplayOnProgramChange)
            followUp = FollowUp::UpdateDisplay;
        return 0;
    case effGetProgram:
        return instance.program;
    case effSetProgramName:
        if (ptr)
        {
            const char* text = static_cast<const char*>(ptr);
            recordBytes(call, text, strnlen(text, kMaxRecordedBytes));
            if (static_cast<std::size_t>(instance.program) < instance.programNames.size())
                instance.programNames[instance.program] = recordedText(call);
        }
        return 0;
    case effGetProgramName:
        recordArrival(call, ptr);
        if (static_cast<std::size_t>(instance.program) < instance.programNames.size())
            writeText(call, ptr, instance.programNames[instance.program]);
        return 0;
    case effGetParamLabel:
        recordArrival(call, ptr);
        if (validParameter(instance, index))
            writeText(call, ptr, parameterShape(instance, index).label);
        return 0;
    case effGetParamName:
        recordArrival(call, ptr);
        if (validParameter(instance, index))
            writeText(call, ptr, parameterName(instance, index));
        return 0;
    case effGetParamDisplay:
        answerDisplay(instance, call, index, ptr);
        return 0;
    case effEditGetRect:
        recordPointerArrival(call, ptr);
        return answerEditGetRect(instance, ptr);
    case effEditOpen:
        return 1;
    case effGetChunk:
        recordPointerArrival(call, ptr);
        return answerGetChunk(instance, ptr);
    case effSetChunk:
        if (ptr && call.value > 0)
            recordBytes(call, ptr, static_cast<std::size_t>(call.value));
        return 0;
    case effProcessEvents:
        recordEvents(call, ptr);
        return 1;
    case effCanBeAutomated:
        return validParameter(instance, index) ? parameterShape(instance, index).canBeAutomated : 0;
    case effGetParameterProperties:
        return answerProperties(instance, index, ptr);
    default:
        // effMainsChanged, effSetSampleRate, effSetBlockSize, the editor's
        // close and idle and everything else: recorded, answered 0.
        return 0;
    }
}

} // namespace

VstIntPtr VSTCALLBACK dispatchCall(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt)
{
    Instance* instance = instanceOfEffect(effect);
    if (!instance)
        return 0;
    FollowUp followUp = FollowUp::None;
    VstIntPtr result = 0;
    {
        std::lock_guard<std::mutex> lock(instance->mutex);
        Call* slot = appendCall(*instance, CallKind::Dispatcher);
        Call overflow; // answers a call that the full record cannot keep
        Call& call = slot ? *slot : overflow;
        call.opcode = opcode;
        call.index = index;
        call.value = value;
        call.ptr = ptr;
        call.opt = opt;
        result = answer(*instance, call, followUp);
        call.answer = result;
    }
    switch (followUp)
    {
    case FollowUp::RequestsInOpen:
        for (const HostRequest& request : instance->shape.requestsInOpen)
            requestHost(*instance, request);
        break;
    case FollowUp::UpdateDisplay: {
        HostRequest request;
        request.opcode = audioMasterUpdateDisplay;
        requestHost(*instance, request);
        break;
    }
    case FollowUp::None:
        break;
    }
    return result;
}

} // namespace probe
