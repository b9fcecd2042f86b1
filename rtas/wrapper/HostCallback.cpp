// The VST 2 host callback shared by every wrapper of the module. It keeps no
// state of its own and takes no lock: it runs on whichever thread the core
// calls it from.
#include "HostCallback.h"

#include <cstring>

#include "CPluginWrapper.h"

namespace {

constexpr VstIntPtr kHostVersion = 2;
constexpr VstIntPtr kCurrentId = vstFourCC('Z', 'z', 'T', 'V');
constexpr char kVendorString[] = "ZRVtonecraft";
constexpr char kProductString[] = "Korvanta";
constexpr VstIntPtr kSampleRateWithoutWrapper = 44100;
constexpr VstIntPtr kBlockSizeWithoutWrapper = 1024;
constexpr VstIntPtr kPinConnected = 0;
constexpr VstIntPtr kPinNotConnected = 1;
constexpr VstInt32 kConnectedPins = 2;

CPluginWrapper* WrapperOf(AEffect* effect)
{
    // resvd1 is filled in by LoadCore after the entry function returns, so calls made from inside
    // the entry usually find no wrapper and get the answers meant for that case.
    return effect != nullptr ? reinterpret_cast<CPluginWrapper*>(effect->resvd1) : nullptr;
}

void Automate(AEffect* effect, CPluginWrapper* wrapper, VstInt32 index, float value)
{
    // A wrapper that is not null implies an effect that is not null, so numParams can be read
    // after the first test.
    if (wrapper == nullptr || index < 0 || index >= effect->numParams)
        return;
    // Both ends of the range count as ordinary changes. Anything else, such as 2.0 or a NaN, fails
    // the test and locks the parameter instead.
    if (value >= 0.0f && value <= 1.0f) {
        if (wrapper->processCallback != nullptr)
            wrapper->processCallback->OnCoreParameterChanged(index, value);
    } else {
        wrapper->LockParameter(index);
    }
}

void UpdateDisplay(CPluginWrapper* wrapper)
{
    // On a first load coreLoaded is still false during effOpen, so a display update sent from
    // there is ignored.
    if (wrapper == nullptr || !wrapper->coreLoaded)
        return;
    if (wrapper->processCallback != nullptr)
        wrapper->processCallback->RefreshAllControls();
    // Calls back into the core from within its own callback, to keep currentProgram in step with
    // the core's choice.
    wrapper->currentProgram.store(static_cast<std::int32_t>(wrapper->Dispatch(effGetProgram, 0, 0, nullptr, 0.0f)));
}

template <std::size_t N>
void CopyText(void* ptr, const char (&text)[N])
{
    // N counts the terminating zero, so an eight-letter text copies nine bytes; the core's buffer
    // must have that room.
    if (ptr != nullptr)
        std::memcpy(ptr, text, N);
}

} // namespace

// A new row has to go before the last one, because the search stops at the first negative answer.
const HostCapability kHostCapabilities[] = {
    {"sendVstEvents", 1},
    {"sendVstMidiEvent", 1},
    {"sendVstTimeInfo", 1},
    {"receiveVstEvents", 0},
    {"receiveVstMidiEvent", 0},
    {"receiveVstTimeInfo", 0},
    {"reportConnectionChanges", 0},
    {"acceptIOChanges", 0},
    {"sizeWindow", 1},
    {"asyncProcessing", 0},
    {"offline", 0},
    {"supplyIdle", 1},
    {"supportShell", 0},
    {"end", -1},
};

std::int32_t HostCapabilityAnswer(const char* text)
{
    if (text == nullptr)
        return 0;
    // The end row is not compared, so asking for the text "end" gives 0 rather than -1.
    for (const HostCapability* row = kHostCapabilities; row->answer >= 0; ++row)
        if (std::strcmp(row->text, text) == 0)
            return row->answer;
    return 0;
}

VstIntPtr VSTCALLBACK HostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr, void* ptr,
                                   float opt)
{
    CPluginWrapper* wrapper = WrapperOf(effect);
    switch (opcode) {
    case audioMasterAutomate:
        Automate(effect, wrapper, index, opt);
        return 0;
    case audioMasterVersion:
        return kHostVersion;
    case audioMasterCurrentId:
        return kCurrentId;
    case audioMasterIdle:
        if (wrapper != nullptr && wrapper->processCallback != nullptr)
            wrapper->processCallback->CoreIdle();
        return 0;
    case audioMasterPinConnected:
        // Zero is the answer for a connected pin: indexes 0 and 1 give 0, index 2 and above give
        // 1.
        return index < kConnectedPins ? kPinConnected : kPinNotConnected;
    case audioMasterGetTime:
        // The core gets the address GetTimeInfo returns, carried as an integer, and not a copy of
        // the structure.
        return wrapper != nullptr ? reinterpret_cast<VstIntPtr>(wrapper->GetTimeInfo()) : 0;
    case audioMasterSizeWindow:
        return 0;
    case audioMasterGetSampleRate:
        // The fallback is for a missing wrapper alone; with one, its stored whole-number rate is
        // returned as it is.
        return wrapper != nullptr ? wrapper->coreSampleRate : kSampleRateWithoutWrapper;
    case audioMasterGetBlockSize:
        return wrapper != nullptr ? wrapper->coreBlockSize : kBlockSizeWithoutWrapper;
    case audioMasterGetVendorString:
        CopyText(ptr, kVendorString);
        return 0;
    case audioMasterGetProductString:
        CopyText(ptr, kProductString);
        return 0;
    case audioMasterVendorSpecific:
        return 1;
    case audioMasterCanDo:
        return HostCapabilityAnswer(static_cast<const char*>(ptr));
    case audioMasterGetDirectory:
        return 0;
    case audioMasterUpdateDisplay:
        UpdateDisplay(wrapper);
        return 0;
    default:
        return 0;
    }
}
