// Construction, teardown and the simple forwarding operations.
#include "CPluginWrapper.h"

#include <cstring>
#include <new>

#include "EditorWindowClass.h"

// Builds and tears down the host side of one VST 2 core and passes parameter, text, power and
// editor requests on to it. The parameter operations check their index against the open core
// first, then reach it through Dispatch or the Raw calls, which use stored copies of its function
// pointers. With no core open, queries answer 0, false or empty text. The flags coreOpen,
// coreResumed and editorOpen decide what is forwarded and what the destructor still has to undo.
std::atomic<std::int32_t> updatingControlsFromCore{0};

namespace {

constexpr double kInitialSampleRate = 44100.0;
constexpr double kFixedTempo = 120.0;
constexpr VstInt32 kFixedTimeSignature = 4;

VstTimeInfo InitialTimeInfo()
{
    // Value-initialization zeroes the fields not set below, so the position that kVstPpqPosValid
    // declares usable is 0.
    VstTimeInfo info{};
    info.sampleRate = kInitialSampleRate;
    info.tempo = kFixedTempo;
    info.timeSigNumerator = kFixedTimeSignature;
    info.timeSigDenominator = kFixedTimeSignature;
    info.flags = kVstPpqPosValid | kVstTempoValid;
    return info;
}

// A float as memory holds it. On i386 a core's float answer arrives in an
// x87 register, which may carry it wider than a float: compared as it is,
// a value the core already holds would look changed.
float AsStoredFloat(float value)
{
    // The volatile store forces rounding to 32 bits: 0.1 computed in double precision differs from
    // 0.1f until it has been stored.
    volatile float stored = value;
    return stored;
}

} // namespace

// Only running out of memory becomes a null result; any other exception from the constructor
// reaches the caller.
CPluginWrapperInterface* CreatePluginWrapper(CEffectProcess* owner)
{
    try {
        return new CPluginWrapper(owner);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

CPluginWrapper::CPluginWrapper(CEffectProcess* owner)
    : eventLists(new CPluginWrapperEventStorage()), timeInfo(InitialTimeInfo()), ownerProcess(owner)
{
    // Each slot is bound once to its own record, so queuing an event needs no allocation. The cast
    // relies on VstMidiEvent starting with the same fields as VstEvent.
    for (int list = 0; list < 2; ++list)
        for (int slot = 0; slot < kEventsPerList; ++slot)
            eventLists->lists[list].events[slot] = reinterpret_cast<VstEvent*>(&eventLists->records[list][slot]);
    coreEvents = &eventLists->lists[0];
    fillEvents = &eventLists->lists[1];
    // A constructor that throws runs no destructor: the lists go here.
    try {
        EditorWindowClassAcquire();
    } catch (...) {
        delete eventLists;
        throw;
    }
}

CPluginWrapper::~CPluginWrapper()
{
    // The order matters: Suspend returns early once coreOpen is false, so it has to come before
    // UnloadCore.
    if (editorOpen)
        CloseEditor();
    if (coreResumed)
        Suspend();
    if (coreOpen)
        UnloadCore();
    EditorWindowClassRelease();
    // A library whose record was rejected is never opened, so UnloadCore
    // never frees it; release it here rather than leak it.
    if (coreModule != nullptr) {
        FreeLibrary(coreModule);
        coreModule = nullptr;
    }
    delete eventLists;
    delete[] paramLocked;
}

void CPluginWrapper::SetCallback(CPluginWrapperCallback* callback)
{
    processCallback = callback;
}

void CPluginWrapper::GetChannelCount(std::int32_t* count)
{
    if (count != nullptr)
        *count = channelCount;
}

void CPluginWrapper::SetBlockSize(std::int32_t frames)
{
    // The size is kept even with no core open, so GetBlockSize reports it either way.
    coreBlockSize = frames;
    if (coreOpen)
        Dispatch(effSetBlockSize, frames, frames, nullptr, 0.0f);
}

std::int32_t CPluginWrapper::GetBlockSize()
{
    return coreBlockSize;
}

std::int32_t CPluginWrapper::GetNumParams()
{
    return coreOpen && coreEffect != nullptr ? coreEffect->numParams : 0;
}

// The count is read from the effect on each call; with numParams 8, indices 0 to 7 pass.
bool CPluginWrapper::IsValidParameter(std::int32_t index) const
{
    return coreOpen && coreEffect != nullptr && index >= 0 && index < coreEffect->numParams;
}

bool CPluginWrapper::IsParameterLocked(std::int32_t index) const
{
    return paramLocked != nullptr && index >= 0 && index < paramLockedCount && paramLocked[index].load() != 0;
}

void CPluginWrapper::LockParameter(std::int32_t index)
{
    if (paramLocked != nullptr && index >= 0 && index < paramLockedCount)
        paramLocked[index].store(1);
}

float CPluginWrapper::GetParameter(std::int32_t index)
{
    return IsValidParameter(index) ? RawGetParameter(index) : 0.0f;
}

void CPluginWrapper::GetParamDisplayFor(std::int32_t index, char* request)
{
    if (request == nullptr)
        return;
    // The request must have room for kValueDisplayRequestSize bytes. Its other bytes stay as the
    // caller passed them when the index is invalid.
    request[kValueDisplayRequestSize - 1] = '\0';
    if (IsValidParameter(index))
        Dispatch(effGetParamDisplay, index, 0, request, 0.0f);
}

void CPluginWrapper::SetParameter(std::int32_t index, float value)
{
    if (updatingControlsFromCore.load() != 0)
        return;
    if (!IsValidParameter(index))
        return;
    if (IsParameterLocked(index))
        return;
    // The comparison is exact: a core that holds 0.25 gets no call for 0.25, but does for the
    // nearest float above it.
    if (AsStoredFloat(RawGetParameter(index)) == value)
        return;
    RawSetParameter(index, value);
}

namespace {

void AskText(CPluginWrapper& wrapper, VstInt32 opcode, std::int32_t index, char* text)
{
    if (text == nullptr)
        return;
    // Emptied first, so an invalid index or a core that writes nothing yields an empty string.
    text[0] = '\0';
    if (wrapper.IsValidParameter(index))
        wrapper.Dispatch(opcode, index, 0, text, 0.0f);
}

} // namespace

void CPluginWrapper::GetParamName(std::int32_t index, char* text)
{
    AskText(*this, effGetParamName, index, text);
}

void CPluginWrapper::GetParamLabel(std::int32_t index, char* text)
{
    AskText(*this, effGetParamLabel, index, text);
}

void CPluginWrapper::GetParamDisplay(std::int32_t index, char* text)
{
    AskText(*this, effGetParamDisplay, index, text);
}

void CPluginWrapper::GetParamProperties(std::int32_t index, VstParameterProperties* properties)
{
    if (IsValidParameter(index))
        Dispatch(effGetParameterProperties, index, 0, properties, 0.0f);
}

bool CPluginWrapper::CanBeAutomated(std::int32_t index)
{
    return IsValidParameter(index) && Dispatch(effCanBeAutomated, index, 0, nullptr, 0.0f) != 0;
}

void CPluginWrapper::Resume()
{
    if (!coreOpen)
        return;
    Dispatch(effMainsChanged, 1, 1, nullptr, 0.0f);
    // Recorded so that the destructor switches off a core that is still running.
    coreResumed = true;
}

void CPluginWrapper::Suspend()
{
    if (!coreOpen)
        return;
    Dispatch(effMainsChanged, 0, 0, nullptr, 0.0f);
    coreResumed = false;
}

void CPluginWrapper::Idle()
{
    if (editorOpen)
        Dispatch(effEditIdle, 0, 0, nullptr, 0.0f);
}

void CPluginWrapper::MouseDown(std::int32_t, std::int32_t) {}

void CPluginWrapper::Redraw()
{
    // RDW_INTERNALPAINT posts a paint message even when nothing is invalid; without RDW_UPDATENOW
    // the call does not wait for the painting.
    if (editorWindow != nullptr)
        RedrawWindow(editorWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_INTERNALPAINT);
}

bool CPluginWrapper::HasFlag(VstInt32 flag) const
{
    return coreOpen && coreEffect != nullptr && (coreEffect->flags & flag) != 0;
}

bool CPluginWrapper::IsSynth()
{
    return HasFlag(effFlagsIsSynth);
}

std::int32_t CPluginWrapper::GetLatency()
{
    return coreOpen && coreEffect != nullptr ? coreEffect->initialDelay : 0;
}

VstTimeInfo* CPluginWrapper::GetTimeInfo()
{
    // Points into the wrapper itself, so it is valid only during the wrapper's life.
    return &timeInfo;
}

// Checks neither index nor lock; callers such as GetParameter and SetParameter do that first.
float CPluginWrapper::RawGetParameter(std::int32_t index)
{
    return coreGetParameter != nullptr ? coreGetParameter(coreEffect, index) : 0.0f;
}

void CPluginWrapper::RawSetParameter(std::int32_t index, float value)
{
    if (coreSetParameter != nullptr)
        coreSetParameter(coreEffect, index, value);
}

void CPluginWrapper::RawProcessReplacing(float** inputs, float** outputs, std::int32_t frames)
{
    if (coreProcessReplacing != nullptr)
        coreProcessReplacing(coreEffect, inputs, outputs, frames);
}

VstIntPtr CPluginWrapper::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    // A null dispatcher gives the same 0 as a core that answers 0, so CanBeAutomated reads both as
    // no.
    return coreDispatcher != nullptr ? coreDispatcher(coreEffect, opcode, index, value, ptr, opt) : 0;
}
