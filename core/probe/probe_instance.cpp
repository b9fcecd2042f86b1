// An instance's making, its record and the controls that read it.
#include "probe_instance.h"

#include <algorithm>
#include <cstring>

namespace probe {
namespace {

// The magic of a record built with EntryResult::WrongMagic: the right
// characters in the wrong order, as a byte-order slip would give.
constexpr VstInt32 kWrongMagic = vstFourCC('P', 't', 's', 'V');

// Room that a host request with bufferPtr offers (vendor and product strings).
constexpr std::size_t kHostBufferBytes = 256;

// Builds a probe instance with the effect record a host calls it through, and gives tests the
// controls that read and steer it. createEffect registers an instance, records the entry call,
// makes the shaped host requests and then returns the record or null. The record's object field
// points back at its instance, so an instance must stay at one address for as long as a host may
// call it. Once an instance is made, its calls, answers, values and program state are guarded by
// its mutex. That mutex is not recursive, so code holding it must not call a function here that
// locks it.
void fillEffect(Instance& instance)
{
    const Shape& shape = instance.shape;
    AEffect& effect = instance.effect;
    effect.magic = shape.entry == EntryResult::WrongMagic ? kWrongMagic : kEffectMagic;
    effect.dispatcher = shape.entry == EntryResult::NullDispatcher ? nullptr : &dispatchCall;
    effect.processReplacing = &processReplacingCall;
    effect.getParameter = &getParameterCall;
    effect.setParameter = &setParameterCall;
    effect.numPrograms = shape.numPrograms;
    effect.numParams = shape.numParams;
    effect.numInputs = shape.numInputs;
    effect.numOutputs = shape.numOutputs;
    effect.flags = shape.flags;
    effect.initialDelay = shape.initialDelay;
    effect.uniqueID = shape.uniqueID;
    effect.version = 1;
    effect.ioRatio = 1.0f;
    effect.object = &instance;
}

} // namespace

std::thread::id currentThread()
{
    return std::this_thread::get_id();
}

// Sizes the state from the counts that the record announces. fillEffect copies those counts, so a
// later change to shape.numParams reaches neither the record nor the values.
Instance::Instance(const Shape& shapeCopy, audioMasterCallback hostCallback)
    : shape(shapeCopy), host(hostCallback)
{
    // The reservation must come before the first call, because appendCall takes the capacity as
    // its limit.
    calls.reserve(kCallCapacity);
    // A negative count gives no values here, although the record still announces the negative
    // number. With numParams 3 and two described parameters, the third value stays 0.
    const std::size_t numParams = static_cast<std::size_t>(std::max<VstInt32>(shape.numParams, 0));
    values.resize(numParams, 0.0f);
    for (std::size_t i = 0; i < numParams && i < shape.parameters.size(); ++i)
        values[i] = shape.parameters[i].initialValue;
    // With three programs and the single name Init, the names become Init, Program1 and Program2.
    const std::size_t numPrograms = static_cast<std::size_t>(std::max<VstInt32>(shape.numPrograms, 0));
    for (std::size_t p = 0; p < numPrograms; ++p)
        programNames.push_back(p < shape.programNames.size() ? shape.programNames[p]
                                                             : "Program" + std::to_string(p));
    handedOut = shape.entry != EntryResult::Null;
    fillEffect(*this);
}

// Follows the back pointer without searching the registry, so it also works for an instance that
// reset has retired, which instanceFor no longer finds.
Instance* instanceOfEffect(AEffect* effect)
{
    return effect ? static_cast<Instance*>(effect->object) : nullptr;
}

Call* appendCall(Instance& instance, CallKind kind)
{
    // Appending beyond the capacity would reallocate the storage, so a full record counts the call
    // instead of keeping it.
    if (instance.calls.size() >= instance.calls.capacity())
    {
        ++instance.dropped;
        return nullptr;
    }
    Call& call = instance.calls.emplace_back();
    call.kind = kind;
    call.thread = currentThread();
    return &call;
}

VstIntPtr requestHost(Instance& instance, const HostRequest& request)
{
    // The host gets its own copy of the text and a zeroed buffer, so that
    // whatever it writes lands in storage of this call.
    std::vector<char> text(request.text.begin(), request.text.end());
    text.push_back('\0');
    char buffer[kHostBufferBytes] = {};
    // Text wins when a request has both text and bufferPtr; with neither, the host gets a null
    // pointer.
    void* ptr = nullptr;
    if (!request.text.empty())
        ptr = text.data();
    else if (request.bufferPtr)
        ptr = buffer;

    HostAnswer answer;
    answer.request = request;
    // The mutex is not held here: the host may call back into the effect, and recording that call
    // needs the same mutex.
    if (instance.host)
        answer.answer = instance.host(&instance.effect, request.opcode, request.index, request.value, ptr,
                                      request.opt);
    // The length is bounded by the buffer, so an answer that fills all 256 bytes without a
    // terminator is still read within it.
    if (ptr == buffer)
        answer.text.assign(buffer, strnlen(buffer, sizeof buffer));

    std::lock_guard<std::mutex> lock(instance.mutex);
    instance.hostAnswers.push_back(answer);
    return answer.answer;
}

// Takes the mutex itself, which is why reset lets go of it first. The parameter values and
// programs stay, so the host can go on using them.
void retire(Instance& instance)
{
    std::lock_guard<std::mutex> lock(instance.mutex);
    std::vector<Call>().swap(instance.calls); // capacity 0: every later call is dropped
    instance.hostAnswers.clear();
}

AEffect* createEffect(audioMasterCallback host)
{
    Instance& instance = registerInstance(host);
    {
        // The block releases the mutex before the requests below, since requestHost locks it
        // again.
        std::lock_guard<std::mutex> lock(instance.mutex);
        if (Call* call = appendCall(instance, CallKind::Entry))
            call->ptr = reinterpret_cast<void*>(host);
    }
    for (const HostRequest& request : instance.shape.requestsInEntry)
        requestHost(instance, request);
    // With EntryResult::Null the instance exists and its requests were made all the same; a test
    // reaches it through lastInstance.
    return instance.shape.entry == EntryResult::Null ? nullptr : &instance.effect;
}

VstIntPtr callHost(Instance* instance, const HostRequest& request)
{
    return instance ? requestHost(*instance, request) : 0;
}

AEffect* effectOf(Instance* instance)
{
    return instance ? &instance->effect : nullptr;
}

audioMasterCallback hostOf(Instance* instance)
{
    return instance ? instance->host : nullptr;
}

// Returns a copy taken under the mutex, so calls that arrive later do not disturb a caller walking
// through it.
std::vector<Call> callsOf(Instance* instance)
{
    if (!instance)
        return {};
    std::lock_guard<std::mutex> lock(instance->mutex);
    return std::vector<Call>(instance->calls.begin(), instance->calls.end());
}

// Host answers are left in place; just the calls and the dropped count start afresh.
void clearCalls(Instance* instance)
{
    if (!instance)
        return;
    std::lock_guard<std::mutex> lock(instance->mutex);
    instance->calls.clear(); // keeps the reserved capacity
    instance->dropped = 0;
}

std::size_t droppedCalls(Instance* instance)
{
    if (!instance)
        return 0;
    std::lock_guard<std::mutex> lock(instance->mutex);
    return instance->dropped;
}

std::vector<HostAnswer> hostAnswersOf(Instance* instance)
{
    if (!instance)
        return {};
    std::lock_guard<std::mutex> lock(instance->mutex);
    return instance->hostAnswers;
}

bool isClosed(Instance* instance)
{
    if (!instance)
        return false;
    std::lock_guard<std::mutex> lock(instance->mutex);
    return instance->closed;
}

float parameterValue(Instance* instance, VstInt32 index)
{
    if (!instance)
        return 0.0f;
    std::lock_guard<std::mutex> lock(instance->mutex);
    return index >= 0 && static_cast<std::size_t>(index) < instance->values.size() ? instance->values[index] : 0.0f;
}

// Stores the value as given, without clamping it or recording a call, unlike a host's
// setParameter. An index outside the values is ignored.
void setParameterValue(Instance* instance, VstInt32 index, float value)
{
    if (!instance)
        return;
    std::lock_guard<std::mutex> lock(instance->mutex);
    if (index >= 0 && static_cast<std::size_t>(index) < instance->values.size())
        instance->values[index] = value;
}

VstInt32 currentProgram(Instance* instance)
{
    if (!instance)
        return 0;
    std::lock_guard<std::mutex> lock(instance->mutex);
    return instance->program;
}

std::string programName(Instance* instance, VstInt32 program)
{
    if (!instance)
        return {};
    std::lock_guard<std::mutex> lock(instance->mutex);
    return program >= 0 && static_cast<std::size_t>(program) < instance->programNames.size()
               ? instance->programNames[program]
               : std::string();
}

// The reference is handed out without the mutex, so a caller must not change the shape while
// another thread reads it.
Shape& shapeOf(Instance* instance)
{
    // A null instance gets a shape that nothing reads, so that a test's
    // change through it cannot leak into the next instance.
    static Shape unused;
    return instance ? instance->shape : unused;
}

std::vector<VstInt32> dispatcherOpcodes(Instance* instance)
{
    std::vector<VstInt32> opcodes;
    for (const Call& call : callsOf(instance))
        if (call.kind == CallKind::Dispatcher)
            opcodes.push_back(call.opcode);
    return opcodes;
}

} // namespace probe
