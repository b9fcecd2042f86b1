// One probe instance: the shape it was made with, the record the host sees,
// its state and the record of every call. Private to the control library.
#pragma once

#include "probe_control.h"

#include <mutex>

namespace probe {

struct Instance
{
    Instance(const Shape& shapeCopy, audioMasterCallback hostCallback);

    Shape shape;
    audioMasterCallback host;
    AEffect effect{};
    // The entry returned the record, so a host may hold and call it.
    bool handedOut = false;

    std::mutex mutex; // guards everything below
    std::vector<Call> calls; // capacity kCallCapacity from the start; never grows
    std::size_t dropped = 0;
    std::vector<HostAnswer> hostAnswers;
    std::vector<float> values; // one per parameter the record announces
    std::vector<std::string> programNames;
    VstInt32 program = 0;
    std::vector<std::uint8_t> chunkCopy; // what effGetChunk hands out
    bool closed = false;
};

// An index of a parameter that the record announces.
inline bool validParameter(const Instance& instance, VstInt32 index)
{
    return index >= 0 && static_cast<std::size_t>(index) < instance.values.size();
}

// The instance behind a record that the probe made, or null.
Instance* instanceOfEffect(AEffect* effect);

// A new slot at the end of the record, value-initialised, or null when the
// record is full (the call is then counted as dropped). Never allocates.
// The caller holds instance.mutex.
Call* appendCall(Instance& instance, CallKind kind);

// Makes one host request on the calling thread and records its answer.
VstIntPtr requestHost(Instance& instance, const HostRequest& request);

// Keeps an instance alive for a host that may still call it, without a record.
void retire(Instance& instance);

// The record's entry points.
VstIntPtr VSTCALLBACK dispatchCall(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt);
void VSTCALLBACK processReplacingCall(AEffect* effect, float** inputs, float** outputs, VstInt32 frames);
float VSTCALLBACK getParameterCall(AEffect* effect, VstInt32 index);
void VSTCALLBACK setParameterCall(AEffect* effect, VstInt32 index, float value);

// Registers a new instance of nextShape() for this host.
Instance& registerInstance(audioMasterCallback host);

} // namespace probe
