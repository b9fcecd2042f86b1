/*
 * Answers the calls a VST 2 core makes to its host. The processor behind a call is read from the
 * effect record, and the opcode then selects a fixed answer, a value read from the processor or a
 * change to its state. Size and display requests only leave a mark on the processor for later
 * work, and only once the core is ready. Capability questions are looked up in a table by exact
 * text.
 */
#include "processor/CoreHostCallback.h"

#include "processor/TolvarAudioProcessor.h"

#include <cstring>

const CoreCapability coreCapabilities[coreCapabilityRows] = {
    { "sendVstEvents", 1 },
    { "sendVstMidiEvent", 1 },
    { "sendVstTimeInfo", 1 },
    { "receiveVstEvents", 0 },
    { "receiveVstMidiEvent", 0 },
    { "receiveVstTimeInfo", 0 },
    { "reportConnectionChanges", 0 },
    { "acceptIOChanges", 0 },
    { "sizeWindow", 0 },
    { "asyncProcessing", 0 },
    { "offline", 0 },
    { "supplyIdle", 1 },
    { "supportShell", 0 },
    { "<end>", -1 },
};

VstIntPtr lookUpCoreCapability (const char* text)
{
    if (text == nullptr)
        return 0;

    for (const auto& row : coreCapabilities)
    {
        // The closing row ends the search before its text is compared, so asking for "<end>" gives
        // 0 like any unknown text.
        if (row.answer < 0)
            break;

        if (std::strcmp (row.text, text) == 0)
            return row.answer;
    }

    return 0;
}

namespace
{
// A core may call back from its entry function, before the host has its record to fill in, so
// callers must handle a null result.
TolvarAudioProcessor* processorOf (AEffect* effect)
{
    if (effect == nullptr)
        return nullptr;

    return reinterpret_cast<TolvarAudioProcessor*> (effect->resvd1);
}

void copyHostText (void* destination, const char* text)
{
    if (destination != nullptr)
        std::memcpy (destination, text, std::strlen (text) + 1);
}
} // namespace

VstIntPtr VSTCALLBACK coreHostCallback (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr /*value*/,
                                        void* ptr, float opt)
{
    auto* processor = processorOf (effect);

    switch (opcode)
    {
        case audioMasterAutomate:
            // The range test also drops NaN, which fails both comparisons.
            if (processor != nullptr && opt >= 0.0f && opt <= 1.0f)
                processor->coreParameterAutomated (index, opt);
            return 0;

        case audioMasterVersion:
            return coreHostVersion;

        case audioMasterCurrentId:
            return coreHostCurrentId;

        case audioMasterPinConnected:
            // In VST 2 a 0 here means connected, so pins 0 and 1 are reported as connected.
            return index < 2 ? 0 : 1;

        case audioMasterGetTime:
            return processor != nullptr ? reinterpret_cast<VstIntPtr> (processor->getTimeInfo()) : 0;

        case audioMasterSizeWindow:
            if (processor != nullptr && processor->coreReady)
                processor->editorResizePending = true;
            return 1;

        case audioMasterGetSampleRate:
            // The rate is cut to a whole number, so 44100.5 is answered as 44100.
            return processor != nullptr ? static_cast<VstIntPtr> (static_cast<VstInt32> (processor->getSampleRate()))
                                        : sampleRateWithoutProcessor;

        case audioMasterGetBlockSize:
            return processor != nullptr ? static_cast<VstIntPtr> (processor->getBlockSize()) : blockSizeWithoutProcessor;

        case audioMasterGetVendorString:
            copyHostText (ptr, coreHostVendor);
            return 0;

        case audioMasterGetProductString:
            copyHostText (ptr, coreHostProduct);
            return 0;

        case audioMasterVendorSpecific:
            return 1;

        case audioMasterCanDo:
            return lookUpCoreCapability (static_cast<const char*> (ptr));

        case audioMasterUpdateDisplay:
            if (processor != nullptr && processor->coreReady)
                processor->refreshCountdown = TolvarAudioProcessor::refreshTicks;
            return 0;

        case audioMasterGetDirectory:
        default:
            return 0;
    }
}
