// The audio thread's side: queued MIDI events and one core call per block.
// Nothing here allocates or takes an operating-system lock.
#include "CPluginWrapper.h"

#include <cstring>

void CPluginWrapper::TakeEventListBusy()
{
    while (eventListBusy.exchange(1) != 0) {
    }
}

void CPluginWrapper::ReleaseEventListBusy()
{
    // A release is all an unlock needs; a full fence here would cost the
    // audio thread a locked instruction on every core call.
    eventListBusy.store(0, std::memory_order_release);
}

void CPluginWrapper::QueueMidiEvent(std::int32_t status, std::int32_t data1, std::int32_t data2,
                                    std::int32_t data3, std::int32_t deltaFrames)
{
    TakeEventListBusy();
    const VstInt32 count = fillEvents->numEvents;
    if (count < kEventsPerList) {
        VstMidiEvent* event = reinterpret_cast<VstMidiEvent*>(fillEvents->events[count]);
        std::memset(event, 0, sizeof *event);
        event->type = kVstMidiType;
        event->byteSize = sizeof(VstMidiEvent);
        event->deltaFrames = deltaFrames;
        event->midiData[0] = static_cast<char>(status);
        event->midiData[1] = static_cast<char>(data1);
        event->midiData[2] = static_cast<char>(data2);
        event->midiData[3] = static_cast<char>(data3);
        fillEvents->numEvents = count + 1;
    }
    ReleaseEventListBusy();
}

bool CPluginWrapper::ProcessCore(float** inputs, float** outputs, std::int32_t frames)
{
    // inProcess goes up before chunkWork is read: the chunk work raises its
    // flag before it reads ours, so the two never use the core together.
    inProcess.store(true);
    bool processed = false;
    if (chunkWork.load() == 0 && coreOpen) {
        TakeEventListBusy();
        CPluginWrapperEventList* pending = fillEvents;
        fillEvents = coreEvents;
        coreEvents = pending;
        ReleaseEventListBusy();
        if (coreEvents->numEvents > 0)
            Dispatch(effProcessEvents, 0, 0, coreEvents, 0.0f);
        RawProcessReplacing(inputs, outputs, frames);
        processed = coreProcessReplacing != nullptr;
        coreEvents->numEvents = 0;
    }
    // Whoever waits for the flag to clear sees the core call's work done.
    inProcess.store(false, std::memory_order_release);
    return processed;
}
