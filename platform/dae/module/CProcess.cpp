/*
 * Owns a plug-in instance's controls and its optional built-in view, and answers the host's calls
 * about them. Changes from the host, from a saved chunk and from the pending queue all go through
 * SetControlValue, which stores the value and then calls PushControlToCore. Controls are numbered
 * from 1 in the order of AddControl.
 */
#include "CProcess.h"

#include <cstring>

#include "CDAEBuiltInView.h"
#include "CDAEError.h"
#include "CEffectGroup.h"
#include "CPluginControl.h"
#include "DAEModule.h"

namespace {
// One switch for the whole module. CEffectType::CreateProcess reads it for each new process, so a
// change does not touch views already built.
bool gBuiltInViewSuppressed = false;

void WriteBigEndian32(unsigned char* at, int32_t value)
{
    const uint32_t v = uint32_t(value);
    at[0] = uint8_t(v >> 24);
    at[1] = uint8_t(v >> 16);
    at[2] = uint8_t(v >> 8);
    at[3] = uint8_t(v);
}

int32_t ReadBigEndian32(const unsigned char* at)
{
    return int32_t((uint32_t(at[0]) << 24) | (uint32_t(at[1]) << 16) | (uint32_t(at[2]) << 8) | uint32_t(at[3]));
}

constexpr char kControlsChunkName[] = "Controls";
}  // namespace

CProcess::CProcess()
{
    // Without a group the sample rate is not copied and no ServiceIdle pass reaches this process.
    if (gProcessGroup != nullptr) {
        fSampleRate = gProcessGroup->GetSampleRate();
        gProcessGroup->RegisterProcess(this);
    }
}

CProcess::~CProcess()
{
    // Leaves the group's list first, so that the list does not point at a process whose controls
    // are gone.
    if (gProcessGroup != nullptr)
        gProcessGroup->UnregisterProcess(this);
    for (CPluginControl* control : fControls)
        delete control;
    delete fBuiltInView;
}

void CProcess::DoIdle(int32_t) { Idle(); }

void CProcess::Idle() { ProcessPendingMessages(); }

int32_t CProcess::Redraw(int32_t) { return kDAENoError; }

int32_t CProcess::HandleEvent(EventRecord*) { return kDAENoError; }

void CProcess::GetViewRect(Rect* viewRect)
{
    if (viewRect != nullptr)
        *viewRect = Rect{0, 0, 0, 0};
}

void CProcess::SetViewPort(GrafPtr port)
{
    if (fBuiltInView != nullptr)
        fBuiltInView->SetPort(port);
}

int32_t CProcess::ApplySampleRate(int32_t sampleRate)
{
    fSampleRate = sampleRate;
    return kDAENoError;
}

// A four-byte count followed by four bytes for each control: 3 controls take 16 bytes, header not
// included.
int32_t CProcess::ControlsChunkSize() const { return int32_t(4 + 4 * fControls.size()); }

// Fills the controls chunk only. The caller's record must have room for the size GetChunkSize
// reports for it.
int32_t CProcess::GetChunk(OSType chunkID, SFicPlugInChunk* chunk)
{
    if (chunkID != kDAEControlsChunkID)
        return kDAEChunkNotFound;
    if (chunk == nullptr)
        return kDAEBadParameter;
    chunk->fSize = kFicPlugInChunkHeaderSize + ControlsChunkSize();
    chunk->fVersion = 1;
    chunk->fChunkID = chunkID;
    // Zeroed first so that the bytes after the short name do not carry old memory into the record.
    std::memset(chunk->fChunkName, 0, sizeof chunk->fChunkName);
    std::memcpy(chunk->fChunkName, kControlsChunkName, sizeof kControlsChunkName);
    unsigned char* data = chunk->fData;
    WriteBigEndian32(data, int32_t(fControls.size()));
    for (size_t i = 0; i < fControls.size(); ++i)
        WriteBigEndian32(data + 4 + 4 * i, fControls[i]->GetValue());
    return kDAENoError;
}

// Restores as many values as both the record and the process have; further controls keep theirs.
// With 14 data bytes and a claimed count of 3, fitting is (14 - 4) / 4 = 2, so two are set. A
// negative count restores nothing.
int32_t CProcess::SetChunk(OSType chunkID, SFicPlugInChunk* chunk)
{
    if (chunkID != kDAEControlsChunkID)
        return kDAEChunkNotFound;
    if (chunk == nullptr)
        return kDAEBadParameter;
    const int64_t dataSize = DAEChunkDataSize(chunk->fSize);
    if (dataSize < 4)
        return kDAEChunkTooSmall;
    const unsigned char* data = chunk->fData;
    int32_t count = ReadBigEndian32(data);
    // Never read past the record, whatever count it claims.
    const int64_t fitting = (dataSize - 4) / 4;
    if (count > fitting)
        count = int32_t(fitting);
    if (count > int32_t(fControls.size()))
        count = int32_t(fControls.size());
    for (int32_t i = 0; i < count; ++i)
        SetControlValue(i + 1, ReadBigEndian32(data + 4 + 4 * i));
    return kDAENoError;
}

int32_t CProcess::GetDelaySamplesLong(int32_t* samples)
{
    if (samples != nullptr)
        *samples = 0;
    return kDAENoError;
}

void CProcess::PushControlToCore(int32_t) {}

int32_t CProcess::BeginOfflinePass() { return kDAENoError; }

int32_t CProcess::MapInputPosition(int16_t, int32_t, int32_t*) { return kDAENoError; }

int32_t CProcess::GetChunkSize(OSType chunkID, int32_t* size)
{
    if (size == nullptr)
        return kDAEBadParameter;
    if (chunkID == kDAEControlsChunkID) {
        *size = kFicPlugInChunkHeaderSize + ControlsChunkSize();
        return kDAENoError;
    }
    for (const SChunkEntry& entry : fChunks) {
        if (entry.id == chunkID) {
            *size = entry.size + kFicPlugInChunkHeaderSize;
            return kDAENoError;
        }
    }
    return kDAEChunkNotFound;
}

// Queues a change in a ring for ProcessPendingMessages, and answers kDAEQueueFull instead of
// waiting when there is no room. One thread may post while another drains, but two must not post
// at once, since the write counter is loaded and stored in separate steps.
int32_t CProcess::PostControlChange(int32_t controlNumber, int32_t value)
{
    const uint32_t write = fPendingWrite.load(std::memory_order_relaxed);
    // The counters run on and wrap; unsigned subtraction still gives the number waiting, such as 4
    // for write 2 and read 4294967294.
    if (write - fPendingRead.load(std::memory_order_acquire) >= kPendingCapacity)
        return kDAEQueueFull;
    fPending[write % kPendingCapacity] = SPendingChange{controlNumber, value};
    // The release store comes after the slot is filled, so a reader that sees the new count also
    // sees the change.
    fPendingWrite.store(write + 1, std::memory_order_release);
    return kDAENoError;
}

void CProcess::ProcessPendingMessages()
{
    uint32_t read = fPendingRead.load(std::memory_order_relaxed);
    while (read != fPendingWrite.load(std::memory_order_acquire)) {
        // Copied before fPendingRead moves on, because the poster may then reuse the slot.
        const SPendingChange change = fPending[read % kPendingCapacity];
        fPendingRead.store(++read, std::memory_order_release);
        SetControlValue(change.controlNumber, change.value);
    }
}

int32_t CProcess::GetNumControls() const { return int32_t(fControls.size()); }

CPluginControl* CProcess::GetControl(int32_t controlNumber) const
{
    if (controlNumber < 1 || controlNumber > int32_t(fControls.size()))
        return nullptr;
    return fControls[size_t(controlNumber - 1)];
}

int32_t CProcess::GetNumChunks() const { return int32_t(fChunks.size()) + 1; }

// Index 0 is the controls chunk, which is not kept in fChunks, so the added chunks are shifted by
// one.
OSType CProcess::GetChunkID(int32_t index) const
{
    if (index == 0)
        return kDAEControlsChunkID;
    if (index < 1 || index > int32_t(fChunks.size()))
        return 0;
    return fChunks[size_t(index - 1)].id;
}

int32_t CProcess::HostSetControlValue(int32_t controlNumber, int32_t value)
{
    return SetControlValue(controlNumber, value);
}

// Takes ownership, even when the list cannot grow. GetControl goes by position, not by
// GetControlNumber, so controls must be added in the order of their numbers, starting with 1.
void CProcess::AddControl(CPluginControl* control)
{
    if (control == nullptr)
        throw CDAEError(int16_t(kDAEBadParameter));
    try {
        fControls.push_back(control);
    } catch (...) {
        delete control;
        throw;
    }
}

int32_t CProcess::GetControlValue(int32_t controlNumber, int32_t* value) const
{
    CPluginControl* control = GetControl(controlNumber);
    if (value != nullptr)
        *value = control != nullptr ? control->GetValue() : 0;
    return control != nullptr ? kDAENoError : kDAEControlNotFound;
}

int32_t CProcess::SetControlValue(int32_t controlNumber, int32_t value)
{
    CPluginControl* control = GetControl(controlNumber);
    if (control == nullptr)
        return kDAEControlNotFound;
    // Stored first, because PushControlToCore is given only the number and an override has to find
    // the value in the control.
    control->SetValue(value);
    PushControlToCore(controlNumber);
    return kDAENoError;
}

// An id already present is replaced, so each id appears once. The size excludes the header, which
// GetChunkSize adds.
void CProcess::AddChunk(OSType chunkID, const char* name, int32_t size)
{
    for (SChunkEntry& entry : fChunks) {
        if (entry.id == chunkID) {
            entry.name = name != nullptr ? name : "";
            entry.size = size;
            return;
        }
    }
    fChunks.push_back(SChunkEntry{chunkID, name != nullptr ? name : "", size});
}

void CProcess::SetBuiltInViewSuppressed(bool suppressed) { gBuiltInViewSuppressed = suppressed; }

bool CProcess::IsBuiltInViewSuppressed() { return gBuiltInViewSuppressed; }

GrafPtr CProcess::GetBuiltInViewPort() const { return fBuiltInView != nullptr ? fBuiltInView->GetPort() : nullptr; }

void CProcess::BuildBuiltInView()
{
    if (fBuiltInView == nullptr)
        fBuiltInView = new CDAEBuiltInView;
}
