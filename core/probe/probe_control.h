// The probe core's controls, for the adapters' tests: a VST 2 effect whose
// shape a test sets before loading it, that records every call it receives
// and that calls its host back on request. The probe library and the tests
// both link the control library, so one shape and one set of records exist
// per process however many probe libraries are loaded.
#pragma once

#include "vst2/vst2.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#define PROBE_API __attribute__((visibility("default")))

namespace probe {

struct ParameterShape
{
    std::string name;     // effGetParamName
    std::string label;    // effGetParamLabel
    std::string display;  // effGetParamDisplay for the current value; empty: the value as "%.3f"
                          // (a valueDisplayTag request always answers "%.4f" of the value it carries,
                          // so a test tells the two requests apart by the text)
    float initialValue = 0.0f;
    bool answersProperties = false; // effGetParameterProperties answers 1 and copies properties
    VstParameterProperties properties{};
    VstIntPtr canBeAutomated = 1; // answer of effCanBeAutomated
};

enum class EntryResult
{
    Record,          // a proper record
    Null,            // the entry returns null
    NullDispatcher,  // a record whose dispatcher is null
    WrongMagic,      // a record whose magic is not 'VstP'
};

enum class ChunkAnswer
{
    Bytes,       // length of chunkBytes, address of a copy
    NullAddress, // length chunkNullLength, null address
    Empty,       // length 0, null address
};

enum class RectAnswer
{
    Store,      // stores the address of editorRect
    Untouched,  // leaves the pointer as it was
    StoreNull,  // stores null
};

// One host request the probe makes; its answer is recorded.
struct HostRequest
{
    VstInt32 opcode = 0;
    VstInt32 index = 0;
    VstIntPtr value = 0;
    std::string text;     // when not empty, ptr points to this text (audioMasterCanDo ...)
    bool bufferPtr = false; // ptr points to a 256-byte zeroed buffer (vendor and product strings)
    float opt = 0.0f;
};

struct Shape
{
    VstInt32 numParams = 2;
    VstInt32 numPrograms = 1;
    VstInt32 numInputs = 2;
    VstInt32 numOutputs = 2;
    VstInt32 flags = effFlagsCanReplacing;
    VstInt32 initialDelay = 0;
    VstInt32 uniqueID = vstFourCC('Z', 'z', 'T', 'V');
    std::vector<ParameterShape> parameters; // missing entries: name "Param<i>", no label
    std::vector<std::string> programNames;  // missing entries: "Program<p>"
    EntryResult entry = EntryResult::Record;
    ChunkAnswer chunk = ChunkAnswer::Bytes;
    std::vector<std::uint8_t> chunkBytes;
    VstIntPtr chunkNullLength = 0;
    RectAnswer rect = RectAnswer::Store;
    ERect editorRect{0, 0, 300, 500};
    // Host requests made from inside the entry call and from effOpen.
    std::vector<HostRequest> requestsInEntry;
    std::vector<HostRequest> requestsInOpen;
    // processReplacing writes outputs = inputs * processGain (in place too).
    float processGain = 1.0f;
    // effSetProgram is followed by audioMasterUpdateDisplay, as some cores do.
    bool updateDisplayOnProgramChange = false;
};

enum class CallKind
{
    Entry,
    Dispatcher,
    GetParameter,
    SetParameter,
    ProcessReplacing,
};

constexpr std::size_t kMaxRecordedBytes = 1024;
// Room for the texts that the probe writes, kept with the call (cut beyond).
constexpr std::size_t kMaxWrittenText = 64;
// Bytes of a text buffer that the probe keeps as they were on arrival
// (effGetParamName, effGetParamLabel, effGetParamDisplay, effGetProgramName),
// so that a test sees whether the host emptied it or what request it wrote;
// no adapter hands out a smaller buffer. Also the most that the probe writes
// for a value text it makes itself (terminating zero included); texts that a
// shape gives are written whole.
constexpr std::size_t kDisplayBufferBytes = 16;
// Calls recorded per instance; storage for them is reserved when the
// instance is made, so recording never allocates. Further calls are answered
// but dropped from the record and counted (droppedCalls).
constexpr std::size_t kCallCapacity = 20000;

// One call as received. Recorded without allocation where the call comes
// from a render path (processReplacing, effProcessEvents).
struct Call
{
    CallKind kind = CallKind::Dispatcher;
    VstInt32 opcode = 0;
    VstInt32 index = 0;
    VstIntPtr value = 0;
    float opt = 0.0f;
    void* ptr = nullptr;
    std::thread::id thread;
    // What ptr held when the call arrived: texts written by the host
    // (effSetProgramName), the first kDisplayBufferBytes of a buffer that
    // the probe is to fill (the valueDisplayTag request among them), the
    // chunk handed to effSetChunk, the event list's events as 32-byte
    // records, and the pointer variable's value (sizeof(void*) bytes) for
    // effEditGetRect and effGetChunk. What the probe wrote is in writtenText.
    std::uint8_t bytes[kMaxRecordedBytes];
    std::size_t byteCount = 0;
    VstInt32 numEvents = 0; // effProcessEvents
    float parameterValue = 0.0f; // setParameter value, getParameter answer
    float* inputs[4] = {};
    float* outputs[2] = {};
    VstInt32 frames = 0;
    VstTimeInfo timeInfo{}; // processReplacing: the host's audioMasterGetTime answer, if any
    bool hadTimeInfo = false;
    VstIntPtr answer = 0; // what the dispatcher returned
    // The text the probe wrote into ptr (names, labels, value texts, program
    // names), zero-terminated, cut to kMaxWrittenText - 1 characters.
    char writtenText[kMaxWrittenText] = {};
};

// The recorded bytes as a text (for texts the host passed in).
inline std::string recordedText(const Call& call)
{
    return std::string(reinterpret_cast<const char*>(call.bytes), call.byteCount);
}

// The pointer that ptr pointed at when the call arrived (effEditGetRect,
// effGetChunk); null when none was recorded.
inline void* recordedPointer(const Call& call)
{
    void* pointer = nullptr;
    if (call.byteCount == sizeof pointer)
        std::memcpy(&pointer, call.bytes, sizeof pointer);
    return pointer;
}

struct HostAnswer
{
    HostRequest request;
    VstIntPtr answer = 0;
    std::string text; // what the host wrote into a buffer request
};

struct Instance;

// The shape that the next instance takes when its entry is called.
PROBE_API Shape& nextShape();
// Resets the shape to its defaults and forgets every instance's record.
// Closed instances (effClose received) and records never handed to a host
// are freed; an instance that was not closed may still be called by a host
// that has not let it go yet, so it stays alive, unrecorded, until the
// process ends.
PROBE_API void reset();

// Every instance created since the last reset, in creation order, including
// closed ones (their records stay readable).
PROBE_API std::vector<Instance*> instances();
PROBE_API Instance* lastInstance();
PROBE_API Instance* instanceFor(AEffect* effect);

// The instance's record and state.
PROBE_API AEffect* effectOf(Instance* instance);
PROBE_API audioMasterCallback hostOf(Instance* instance);
PROBE_API std::vector<Call> callsOf(Instance* instance);
PROBE_API void clearCalls(Instance* instance);
PROBE_API std::vector<HostAnswer> hostAnswersOf(Instance* instance);
PROBE_API bool isClosed(Instance* instance);
PROBE_API float parameterValue(Instance* instance, VstInt32 index);
PROBE_API void setParameterValue(Instance* instance, VstInt32 index, float value); // not recorded
PROBE_API VstInt32 currentProgram(Instance* instance);
PROBE_API std::string programName(Instance* instance, VstInt32 program);
PROBE_API Shape& shapeOf(Instance* instance); // may be changed between calls

// Calls made after the record was full: answered, not recorded.
PROBE_API std::size_t droppedCalls(Instance* instance);

// Calls the instance's host back now, on the calling thread.
PROBE_API VstIntPtr callHost(Instance* instance, const HostRequest& request);

// The calling thread as a call's record names it. Compare with this, not a
// test's own std::this_thread::get_id(): on Windows each DLL carries its own
// threads library, whose numbering of threads is its own.
PROBE_API std::thread::id currentThread();

// Opcode-only view of the dispatcher calls, for order checks.
PROBE_API std::vector<VstInt32> dispatcherOpcodes(Instance* instance);

// The entry of the probe libraries: a new instance of nextShape() for this
// host. Exported under "main" or "Main" by the libraries themselves.
PROBE_API AEffect* createEffect(audioMasterCallback host);

} // namespace probe
