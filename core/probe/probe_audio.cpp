// The calls that come on the host's audio thread, or may: processReplacing,
// getParameter and setParameter. They record and answer without allocating;
// the record's storage was reserved when the instance was made.
#include "probe_instance.h"

#include <algorithm>

namespace probe {
namespace {

constexpr VstInt32 kMinInputPointers = 2; // a host hands over at least a stereo pair
constexpr VstInt32 kMaxInputPointers = 4;
constexpr VstInt32 kMaxOutputPointers = 2;

const VstTimeInfo* askTime(Instance& instance, AEffect* effect)
{
    if (!instance.host)
        return nullptr;
    return reinterpret_cast<const VstTimeInfo*>(instance.host(effect, audioMasterGetTime, 0, 0, nullptr, 0.0f));
}

// outputs[c][i] = inputs[c][i] * gain for the first channels. Each frame's
// inputs are read before any of its outputs is written, so the same buffer
// may serve as input and output, and one buffer as both outputs.
void applyGain(float* const* inputs, float* const* outputs, VstInt32 channels, VstInt32 frames, float gain)
{
    if (!inputs || !outputs)
        return;
    for (VstInt32 i = 0; i < frames; ++i)
    {
        float frame[kMaxOutputPointers] = {};
        for (VstInt32 c = 0; c < channels; ++c)
            frame[c] = inputs[c] ? inputs[c][i] : 0.0f;
        for (VstInt32 c = 0; c < channels; ++c)
            if (outputs[c])
                outputs[c][i] = frame[c] * gain;
    }
}

} // namespace

void VSTCALLBACK processReplacingCall(AEffect* effect, float** inputs, float** outputs, VstInt32 frames)
{
    Instance* instance = instanceOfEffect(effect);
    if (!instance)
        return;
    // Asked before the lock is taken: the host may call back into the probe.
    const VstTimeInfo* time = askTime(*instance, effect);
    // Only as many pointers as the record announces are read.
    const VstInt32 inputCount = std::clamp(effect->numInputs, kMinInputPointers, kMaxInputPointers);
    const VstInt32 outputCount = std::clamp(effect->numOutputs, 0, kMaxOutputPointers);
    {
        std::lock_guard<std::mutex> lock(instance->mutex);
        if (Call* call = appendCall(*instance, CallKind::ProcessReplacing))
        {
            for (VstInt32 c = 0; inputs && c < inputCount; ++c)
                call->inputs[c] = inputs[c];
            for (VstInt32 c = 0; outputs && c < outputCount; ++c)
                call->outputs[c] = outputs[c];
            call->frames = frames;
            if (time)
            {
                call->timeInfo = *time;
                call->hadTimeInfo = true;
            }
        }
    }
    applyGain(inputs, outputs, outputCount, frames, instance->shape.processGain);
}

float VSTCALLBACK getParameterCall(AEffect* effect, VstInt32 index)
{
    Instance* instance = instanceOfEffect(effect);
    if (!instance)
        return 0.0f;
    std::lock_guard<std::mutex> lock(instance->mutex);
    const float value = validParameter(*instance, index) ? instance->values[index] : 0.0f;
    if (Call* call = appendCall(*instance, CallKind::GetParameter))
    {
        call->index = index;
        call->parameterValue = value;
    }
    return value;
}

void VSTCALLBACK setParameterCall(AEffect* effect, VstInt32 index, float value)
{
    Instance* instance = instanceOfEffect(effect);
    if (!instance)
        return;
    std::lock_guard<std::mutex> lock(instance->mutex);
    if (validParameter(*instance, index))
        instance->values[index] = value;
    if (Call* call = appendCall(*instance, CallKind::SetParameter))
    {
        call->index = index;
        call->parameterValue = value;
    }
}

} // namespace probe
