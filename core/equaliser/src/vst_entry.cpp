// The VST 2 face of the equaliser: the exported entry and the record's
// function pointers, each a thin translation onto EqualiserEffect.
#include "equaliser_effect.h"
#include "text_copy.h"

#include <new>

using tarvine::EqualiserEffect;

namespace {

constexpr std::size_t kEffectNameCapacity = kVstMaxEffectNameLen;
constexpr std::size_t kVendorCapacity = kVstMaxVendorStrLen;
constexpr std::size_t kProductCapacity = kVstMaxProductStrLen;

char* textOf(void* ptr)
{
    return static_cast<char*>(ptr);
}

VstIntPtr editorCall(EqualiserEffect& fx, VstInt32 opcode, void* ptr)
{
    tarvine::EditorWindow& editor = fx.editor();
    switch (opcode) {
    case effEditGetRect:
        if (ptr == nullptr) return 0;
        *static_cast<const ERect**>(ptr) = editor.rect();
        return 1;
    case effEditOpen:
        return editor.open(static_cast<HWND>(ptr)) ? 1 : 0;
    case effEditClose:
        editor.close();
        return 0;
    case effEditIdle:
        editor.idle();
        return 0;
    default:
        return 0;
    }
}

VstIntPtr textCall(EqualiserEffect& fx, VstInt32 opcode, VstInt32 index, VstIntPtr value, char* text)
{
    if (text == nullptr) return 0;
    switch (opcode) {
    case effSetProgramName:
        fx.renameProgram(text);
        return 0;
    case effGetProgramName:
        fx.programName(text);
        return 0;
    case effGetProgramNameIndexed:
        (void)value; // the category: programs have none
        return fx.programNameAt(index, text) ? 1 : 0;
    case effGetParamLabel:
        return fx.parameterLabel(index, text) ? 1 : 0;
    case effGetParamDisplay:
        return fx.parameterDisplay(index, text) ? 1 : 0;
    case effGetParamName:
        return fx.parameterName(index, text) ? 1 : 0;
    case effGetEffectName:
        tarvine::copyText(text, tarvine::kEffectName, kEffectNameCapacity);
        return 1;
    case effGetVendorString:
        tarvine::copyText(text, tarvine::kVendorName, kVendorCapacity);
        return 1;
    case effGetProductString:
        tarvine::copyText(text, tarvine::kProductName, kProductCapacity);
        return 1;
    default:
        return 0;
    }
}

VstIntPtr VSTCALLBACK dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    EqualiserEffect& fx = *EqualiserEffect::of(effect);
    switch (opcode) {
    case effOpen:
        return 0; // everything is ready since the entry returned
    case effClose:
        delete &fx;
        return 0;
    case effSetProgram:
        fx.setProgram(value);
        return 0;
    case effGetProgram:
        return fx.currentProgram();
    case effSetSampleRate:
        fx.setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        fx.setBlockSize(value);
        return 0;
    case effMainsChanged:
        if (value != 0) fx.resume();
        return 0;
    case effEditGetRect:
    case effEditOpen:
    case effEditClose:
    case effEditIdle:
        return editorCall(fx, opcode, ptr);
    case effGetChunk:
        if (index != 0 || ptr == nullptr) return 0; // only the whole bank
        return fx.bankChunk(static_cast<void**>(ptr));
    case effSetChunk:
        if (index != 0) return 0;
        return fx.restoreBankChunk(ptr, value) ? 1 : 0;
    case effCanBeAutomated:
        return tarvine::isValidParameter(index) ? 1 : 0;
    case effGetParameterProperties:
        return fx.parameterProperties(index, static_cast<VstParameterProperties*>(ptr)) ? 1 : 0;
    default:
        return textCall(fx, opcode, index, value, textOf(ptr));
    }
}

void VSTCALLBACK processReplacing(AEffect* effect, float** inputs, float** outputs, VstInt32 frames)
{
    EqualiserEffect::of(effect)->processReplacing(inputs, outputs, frames);
}

void VSTCALLBACK setParameter(AEffect* effect, VstInt32 index, float value)
{
    EqualiserEffect::of(effect)->setParameter(index, value);
}

float VSTCALLBACK getParameter(AEffect* effect, VstInt32 index)
{
    return EqualiserEffect::of(effect)->getParameter(index);
}

} // namespace

// C++ reserves the name main for the program's own entry, so the entry has
// a name of its own and the link exports it as main (exports.def on Windows,
// a symbol definition beside the version script on ELF).
extern "C" __attribute__((visibility("default"))) AEffect* VSTCALLBACK tolvarEqualiserMain(audioMasterCallback host)
{
    auto* fx = new (std::nothrow) EqualiserEffect(host);
    if (fx == nullptr) return nullptr;
    AEffect* effect = fx->record();
    effect->dispatcher = &dispatch;
    effect->processReplacing = &processReplacing;
    effect->setParameter = &setParameter;
    effect->getParameter = &getParameter;
    // Every instance asks its host's version, as VST 2 effects do; the
    // answer changes nothing here, and no answer is an answer too.
    if (host != nullptr) host(effect, audioMasterVersion, 0, 0, nullptr, 0.0f);
    return effect;
}
