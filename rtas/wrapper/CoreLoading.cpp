// Loading and unloading the plug-in core library, and the sample rate the
// core is given.
#include "CPluginWrapper.h"

namespace {

constexpr const char* kEntryNames[] = {"main", "Main"};
constexpr const char* kLoadFailureText = "Plug-in core lib failed to load.";
constexpr const char* kLoadFailureCaption = "";
constexpr float kRateAtOpen = 44100.0f;
constexpr float kFallbackRate = 44100.0f;
constexpr float kLowestRate = 15000.0f;
constexpr float kHighestRate = 200000.0f;
constexpr std::int32_t kLeastChannelCount = 2;

// A null module gives a null entry, so LoadCore treats a library that did not load and one with
// neither entry name alike.
VstPluginMainProc FindEntry(HMODULE module)
{
    if (module == nullptr)
        return nullptr;
    for (const char* name : kEntryNames)
        if (FARPROC entry = GetProcAddress(module, name))
            // Through the generic function type, as any looked-up entry is cast.
            return reinterpret_cast<VstPluginMainProc>(reinterpret_cast<void (*)()>(entry));
    return nullptr;
}

} // namespace

void CPluginWrapper::LoadCore(const char* fileName)
{
    // An open core is closed first; otherwise coreModule would be overwritten below and the old
    // library would stay loaded.
    if (coreOpen)
        UnloadCore();

    coreModule = LoadLibraryA(fileName);
    VstPluginMainProc entry = FindEntry(coreModule);
    AEffect* effect = entry != nullptr ? entry(HostCallback) : nullptr;
    if (effect == nullptr) {
        MessageBoxA(nullptr, kLoadFailureText, kLoadFailureCaption, MB_OK);
        return;
    }
    // coreLoaded set while coreOpen stays false marks a core that was found but not accepted; no
    // message box is shown for it.
    if (effect->dispatcher == nullptr) {
        coreLoaded = true;
        return;
    }
    // HostCallback finds the wrapper through this field, so it has to be set before effOpen,
    // during which the core may already call its host.
    effect->resvd1 = reinterpret_cast<VstIntPtr>(this);
    if (effect->magic != kEffectMagic) {
        coreLoaded = true;
        return;
    }

    coreEffect = effect;
    coreDispatcher = effect->dispatcher;
    coreProcessReplacing = effect->processReplacing;
    coreSetParameter = effect->setParameter;
    coreGetParameter = effect->getParameter;
    Dispatch(effOpen, 0, 0, nullptr, 0.0f);
    Dispatch(effSetSampleRate, 0, 0, nullptr, kRateAtOpen);
    coreOpen = true;

    const std::int32_t numParams = effect->numParams > 0 ? effect->numParams : 0;
    delete[] paramLocked;
    // The trailing parentheses zero the array, so every parameter starts unlocked.
    paramLocked = new std::atomic<std::int32_t>[numParams]();
    paramLockedCount = numParams;
    // One input and six outputs give 6 channels; one and one give 1, which is raised to 2.
    const std::int32_t wider = effect->numInputs > effect->numOutputs ? effect->numInputs : effect->numOutputs;
    channelCount = wider < kLeastChannelCount ? kLeastChannelCount : wider;
    coreLoaded = true;
}

void CPluginWrapper::UnloadCore()
{
    if (!coreOpen)
        return;
    if (editorOpen)
        CloseEditor();
    if (coreResumed)
        Suspend();
    // A block already inside ProcessCore is waited out before effClose reaches the core.
    while (inProcess.load()) {
    }
    Dispatch(effClose, 0, 0, nullptr, 0.0f);
    coreEffect = nullptr;
    coreDispatcher = nullptr;
    coreProcessReplacing = nullptr;
    coreSetParameter = nullptr;
    coreGetParameter = nullptr;
    coreOpen = false;
    // The function pointers cleared above lead into this library, so they go before it does.
    if (coreModule != nullptr) {
        FreeLibrary(coreModule);
        coreModule = nullptr;
    }
}

void CPluginWrapper::SetSampleRate(float rate)
{
    // Written as "inside the range" so that a NaN is rejected too.
    if (!(rate >= kLowestRate && rate <= kHighestRate))
        rate = kFallbackRate;
    // A rate of 44100.5 keeps its fraction here, while coreSampleRate below drops it and holds
    // 44100.
    timeInfo.sampleRate = rate;
    coreSampleRate = static_cast<std::int32_t>(rate);
    if (coreOpen)
        Dispatch(effSetSampleRate, 0, 0, nullptr, rate);
}
