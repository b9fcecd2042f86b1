// The library's process: controls, chunks, the current sample rate, idle
// handling and the view. Modules override the virtual operations; hosts
// reach a process through them too.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "dae_types.h"

class CPluginControl;
class CDAEBuiltInView;

class CProcess {
public:
    CProcess();

    // Slot order matters to the modules that override these.
    // Idle with an argument: the default runs the plain Idle.
    virtual void DoIdle(int32_t argument);
    // The library's idle handling: applies pending host control changes.
    virtual void Idle();
    virtual int32_t Redraw(int32_t argument);
    virtual int32_t HandleEvent(EventRecord* event);
    virtual void GetViewRect(Rect* viewRect);
    // Hands the port to the library's built-in view if one was built.
    virtual void SetViewPort(GrafPtr port);
    // Stores the rate as the current sample rate.
    virtual int32_t ApplySampleRate(int32_t sampleRate);
    // The library's own control chunk, else kDAEChunkNotFound.
    virtual int32_t GetChunk(OSType chunkID, SFicPlugInChunk* chunk);
    virtual int32_t SetChunk(OSType chunkID, SFicPlugInChunk* chunk);
    // Writes 0 and answers kDAENoError.
    virtual int32_t GetDelaySamplesLong(int32_t* samples);
    // Called after a control's value was stored by SetControlValue.
    virtual void PushControlToCore(int32_t controlNumber);
    // AudioSuite: pass start and input-position query. Defaults answer
    // kDAENoError; MapInputPosition leaves the result alone.
    virtual int32_t BeginOfflinePass();
    virtual int32_t MapInputPosition(int16_t connection, int32_t position, int32_t* result);
    virtual ~CProcess();

    // Host side: the size of a chunk record (data + 56), kDAEChunkNotFound
    // for unknown ids; a control change queued for the next idle (one
    // posting thread at a time; kDAEQueueFull when 256 are pending).
    virtual int32_t GetChunkSize(OSType chunkID, int32_t* size);
    virtual int32_t PostControlChange(int32_t controlNumber, int32_t value);
    virtual int32_t GetNumControls() const;
    virtual CPluginControl* GetControl(int32_t controlNumber) const;  // 1-based, null if none
    virtual int32_t GetNumChunks() const;
    virtual OSType GetChunkID(int32_t index) const;  // index 0: the library's control chunk
    // A host move of a control: SetControlValue.
    virtual int32_t HostSetControlValue(int32_t controlNumber, int32_t value);

    // The control list: a control's number is its place in the list, from 1.
    // The process owns the controls, from the call on (also when it throws:
    // a null control throws CDAEError, a full list std::bad_alloc).
    void AddControl(CPluginControl* control);
    int32_t GetControlValue(int32_t controlNumber, int32_t* value) const;  // writes 0 if none
    // Stores the value, then calls PushControlToCore.
    int32_t SetControlValue(int32_t controlNumber, int32_t value);
    // Registers a chunk; the host is told size + 56 for it.
    void AddChunk(OSType chunkID, const char* name, int32_t size);
    int32_t GetSampleRate() const { return fSampleRate; }
    // Applies queued host control changes (main thread).
    void ProcessPendingMessages();

    // The module-wide switch that stops the library building its own view.
    static void SetBuiltInViewSuppressed(bool suppressed);
    static bool IsBuiltInViewSuppressed();
    bool HasBuiltInView() const { return fBuiltInView != nullptr; }
    virtual GrafPtr GetBuiltInViewPort() const;  // host side: what the view was given

    CProcess(const CProcess&) = delete;
    CProcess& operator=(const CProcess&) = delete;

protected:
    void BuildBuiltInView();

private:
    struct SChunkEntry {
        OSType id;
        std::string name;
        int32_t size;
    };
    struct SPendingChange {
        int32_t controlNumber;
        int32_t value;
    };
    static constexpr uint32_t kPendingCapacity = 256;

    int32_t ControlsChunkSize() const;

    int32_t fSampleRate = 0;
    std::vector<CPluginControl*> fControls;
    std::vector<SChunkEntry> fChunks;
    CDAEBuiltInView* fBuiltInView = nullptr;
    SPendingChange fPending[kPendingCapacity];
    std::atomic<uint32_t> fPendingWrite{0};
    std::atomic<uint32_t> fPendingRead{0};

    friend class CEffectType;
};
