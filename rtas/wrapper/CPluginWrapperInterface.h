// The narrow face that a process sees of the core it hosts, and the face the
// wrapper sees of its process. Slot orders are part of the module's binary
// layout: do not reorder.
#pragma once

#include <atomic>
#include <cstdint>

#include "vst2/vst2.h"
#include "windows.h"

struct VstParameterProperties;

// What the wrapper reports back to the process that owns it.
class CPluginWrapperCallback
{
public:
    virtual void CoreIdle() = 0;
    virtual void OnCoreParameterChanged(std::int32_t index, float value) = 0;
    virtual void RefreshAllControls() = 0;
    virtual void Reserved() = 0; // never called by the wrapper

protected:
    ~CPluginWrapperCallback() = default;
};

class CPluginWrapperInterface
{
public:
    virtual ~CPluginWrapperInterface() = default;

    virtual void SetCallback(CPluginWrapperCallback* callback) = 0;
    virtual void LoadCore(const char* fileName) = 0;
    virtual void UnloadCore() = 0;
    virtual void GetEditorSize(std::int32_t* width, std::int32_t* height) = 0;
    virtual void OpenEditor(HWND parent) = 0;
    virtual void CloseEditor() = 0;
    virtual void GetChannelCount(std::int32_t* count) = 0;
    virtual void SetSampleRate(float rate) = 0;
    virtual void SetBlockSize(std::int32_t frames) = 0;
    virtual std::int32_t GetBlockSize() = 0;
    virtual std::int32_t GetNumParams() = 0;
    virtual float GetParameter(std::int32_t index) = 0;
    virtual void GetParamDisplayFor(std::int32_t index, char* request) = 0;
    virtual void SetParameter(std::int32_t index, float value) = 0;
    virtual void GetParamName(std::int32_t index, char* text) = 0;
    virtual void GetParamLabel(std::int32_t index, char* text) = 0;
    virtual void GetParamDisplay(std::int32_t index, char* text) = 0;
    virtual void GetParamProperties(std::int32_t index, VstParameterProperties* properties) = 0;
    virtual bool CanBeAutomated(std::int32_t index) = 0;
    virtual void Resume() = 0;
    virtual void Suspend() = 0;
    virtual void QueueMidiEvent(std::int32_t status, std::int32_t data1, std::int32_t data2,
                                std::int32_t data3, std::int32_t deltaFrames) = 0;
    // True when the core made the outputs of these frames; false when no
    // core is open, state-chunk work holds it back or it cannot process:
    // the outputs are then left as they were.
    virtual bool ProcessCore(float** inputs, float** outputs, std::int32_t frames) = 0;
    virtual void GetChunkSize(std::int32_t* size) = 0;
    // Writes at most the size that GetChunkSize last reported.
    virtual void GetChunk(void* data) = 0;
    virtual void SetChunk(const void* data, std::int32_t size) = 0;
    virtual void Idle() = 0;
    virtual void MouseDown(std::int32_t x, std::int32_t y) = 0;
    virtual void Redraw() = 0;
    virtual bool IsSynth() = 0;
    virtual std::int32_t GetLatency() = 0;

    // The form a caller with a fixed room uses: never writes beyond capacity
    // bytes. Answers the size of the block written, or 0 when the block did
    // not fit; the room is then all zero, which no restore accepts.
    virtual std::int32_t GetChunkWithin(void* data, std::int32_t capacity) = 0;
};

// The owner is the host library's process object of the owning process
// (a CEffectProcess); the wrapper reads its process kind for the editor.
class CEffectProcess;
CPluginWrapperInterface* CreatePluginWrapper(CEffectProcess* owner);

// Raised by a process while it writes core values into its host controls, so
// that the resulting control changes are not written back to the core.
extern std::atomic<std::int32_t> updatingControlsFromCore;
