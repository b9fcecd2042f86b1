// A core that does not know the valueDisplayTag request, as many VST 2
// effects do not: it answers effGetParamDisplay by writing nothing at all.
// One parameter, "Gain" in "dB", at 0.25; its audio passes unchanged.
#include <cstring>

#include "vst2/vst2.h"

namespace {

constexpr float kInitialValue = 0.25f;

struct SilentDisplayCore {
    AEffect effect{};
    float value = kInitialValue;
};

SilentDisplayCore* CoreOf(AEffect* effect)
{
    return static_cast<SilentDisplayCore*>(effect->object);
}

VstIntPtr VSTCALLBACK Dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr, void* ptr, float)
{
    switch (opcode) {
    case effClose:
        delete CoreOf(effect);
        return 0;
    case effGetParamName:
        if (index == 0 && ptr != nullptr)
            std::strcpy(static_cast<char*>(ptr), "Gain");
        return 0;
    case effGetParamLabel:
        if (index == 0 && ptr != nullptr)
            std::strcpy(static_cast<char*>(ptr), "dB");
        return 0;
    default:
        return 0;
    }
}

void VSTCALLBACK Process(AEffect*, float** inputs, float** outputs, VstInt32 frames)
{
    for (int channel = 0; channel < 2; ++channel)
        std::memmove(outputs[channel], inputs[channel], sizeof(float) * static_cast<std::size_t>(frames));
}

float VSTCALLBACK GetParameter(AEffect* effect, VstInt32 index)
{
    return index == 0 ? CoreOf(effect)->value : 0.0f;
}

void VSTCALLBACK SetParameter(AEffect* effect, VstInt32 index, float value)
{
    if (index == 0)
        CoreOf(effect)->value = value;
}

} // namespace

// Exported as main by the build (a .def line on Windows, a linker symbol on
// ELF): C++ keeps that name for a program's entry.
extern "C" __attribute__((visibility("default"))) AEffect* SilentDisplayCoreEntry(audioMasterCallback);

AEffect* SilentDisplayCoreEntry(audioMasterCallback)
{
    auto* core = new SilentDisplayCore;
    AEffect& effect = core->effect;
    effect.magic = kEffectMagic;
    effect.dispatcher = Dispatch;
    effect.processReplacing = Process;
    effect.getParameter = GetParameter;
    effect.setParameter = SetParameter;
    effect.numPrograms = 1;
    effect.numParams = 1;
    effect.numInputs = 2;
    effect.numOutputs = 2;
    effect.flags = effFlagsCanReplacing;
    effect.object = core;
    return &effect;
}
