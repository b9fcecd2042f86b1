// The VST 2 host that a process keeps for its one core effect: loads the
// plug-in core library, opens the effect, answers its host callback and
// offers the process the narrow operations of CPluginWrapperInterface.
#pragma once

#include <atomic>
#include <cstdint>

#include "CPluginWrapperInterface.h"
#include "vst2/vst2.h"
#include "windows.h"

// One MIDI event list as the core receives it, with room for all the events
// the wrapper queues between two processing calls.
constexpr std::int32_t kEventsPerList = 1024;

struct CPluginWrapperEventList
{
    VstInt32 numEvents;
    VstIntPtr reserved;
    VstEvent* events[kEventsPerList];
};
static_assert(offsetof(CPluginWrapperEventList, numEvents) == offsetof(VstEvents, numEvents));
static_assert(offsetof(CPluginWrapperEventList, events) == offsetof(VstEvents, events));
static_assert(sizeof(CPluginWrapperEventList) == 2 * sizeof(VstIntPtr) + kEventsPerList * sizeof(void*));

// The two lists and the records their pointers hold for the wrapper's life.
struct CPluginWrapperEventStorage
{
    CPluginWrapperEventList lists[2];
    VstMidiEvent records[2][kEventsPerList];
};

class CPluginWrapper : public CPluginWrapperInterface
{
public:
    explicit CPluginWrapper(CEffectProcess* owner);
    ~CPluginWrapper() override;

    CPluginWrapper(const CPluginWrapper&) = delete;
    CPluginWrapper& operator=(const CPluginWrapper&) = delete;

    void SetCallback(CPluginWrapperCallback* callback) override;
    void LoadCore(const char* fileName) override;
    void UnloadCore() override;
    void GetEditorSize(std::int32_t* width, std::int32_t* height) override;
    void OpenEditor(HWND parent) override;
    void CloseEditor() override;
    void GetChannelCount(std::int32_t* count) override;
    void SetSampleRate(float rate) override;
    void SetBlockSize(std::int32_t frames) override;
    std::int32_t GetBlockSize() override;
    std::int32_t GetNumParams() override;
    float GetParameter(std::int32_t index) override;
    void GetParamDisplayFor(std::int32_t index, char* request) override;
    void SetParameter(std::int32_t index, float value) override;
    void GetParamName(std::int32_t index, char* text) override;
    void GetParamLabel(std::int32_t index, char* text) override;
    void GetParamDisplay(std::int32_t index, char* text) override;
    void GetParamProperties(std::int32_t index, VstParameterProperties* properties) override;
    bool CanBeAutomated(std::int32_t index) override;
    void Resume() override;
    void Suspend() override;
    void QueueMidiEvent(std::int32_t status, std::int32_t data1, std::int32_t data2, std::int32_t data3,
                        std::int32_t deltaFrames) override;
    bool ProcessCore(float** inputs, float** outputs, std::int32_t frames) override;
    void GetChunkSize(std::int32_t* size) override;
    void GetChunk(void* data) override;
    void SetChunk(const void* data, std::int32_t size) override;
    void Idle() override;
    void MouseDown(std::int32_t x, std::int32_t y) override;
    void Redraw() override;
    bool IsSynth() override;
    std::int32_t GetLatency() override;
    std::int32_t GetChunkWithin(void* data, std::int32_t capacity) override;

    // Every core call goes through these; each answers 0 while its copy of
    // the core's function pointer is null.
    virtual float RawGetParameter(std::int32_t index);
    virtual void RawSetParameter(std::int32_t index, float value);
    virtual void RawProcessReplacing(float** inputs, float** outputs, std::int32_t frames);
    virtual VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
    virtual VstTimeInfo* GetTimeInfo();

    // A valid index names a parameter of the open core, counted afresh.
    bool IsValidParameter(std::int32_t index) const;
    // True when the core has locked the parameter by reporting a value
    // outside 0 to 1; indices the lock array does not cover are unlocked.
    bool IsParameterLocked(std::int32_t index) const;
    void LockParameter(std::int32_t index);

    std::atomic<bool> inProcess{false};
    bool coreOpen = false;
    bool editorOpen = false;
    bool coreResumed = false;
    bool coreLoaded = false;
    AEffect* coreEffect = nullptr;
    AEffectDispatcherProc coreDispatcher = nullptr;
    AEffectProcessProc coreProcessReplacing = nullptr;
    AEffectSetParameterProc coreSetParameter = nullptr;
    AEffectGetParameterProc coreGetParameter = nullptr;
    CPluginWrapperEventStorage* eventLists = nullptr;
    CPluginWrapperEventList* coreEvents = nullptr;
    CPluginWrapperEventList* fillEvents = nullptr;
    std::atomic<std::int32_t> eventListBusy{0};
    VstTimeInfo timeInfo{};
    ERect editorRect{};
    HMODULE coreModule = nullptr;
    HWND editorWindow = nullptr;
    std::int32_t channelCount = 2;
    std::atomic<std::int32_t>* paramLocked = nullptr;
    std::atomic<std::int32_t> chunkWork{0};
    std::atomic<std::int32_t> currentProgram{0};
    std::int32_t coreBlockSize = 0;
    std::int32_t coreSampleRate = 0;
    CPluginWrapperCallback* processCallback = nullptr;
    CEffectProcess* ownerProcess = nullptr;

    // Entries of paramLocked: the core's parameter count when it was opened.
    std::int32_t paramLockedCount = 0;
    // The size GetChunkSize last reported: the room GetChunk (data) may fill.
    std::int32_t reportedChunkSize = 0;

private:
    void TakeEventListBusy();
    void ReleaseEventListBusy();
    // Raises chunkWork and waits until no ProcessCore call runs.
    void BeginChunkWork();
    void EndChunkWork();
    bool HasFlag(VstInt32 flag) const;
    ERect EditorRectFromCore();
    ERect NoEditorRect() const;
    void RestoreParameterForm(const std::uint8_t* block, std::int32_t size);
    std::int32_t WriteParameterForm(std::uint8_t* block, std::int32_t capacity, std::int32_t cur);
    std::int32_t WriteCoreChunkForm(std::uint8_t* block, std::int32_t capacity);
};

// The VST 2 host callback of every wrapper; finds its wrapper in resvd1.
VstIntPtr VSTCALLBACK HostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt);

// The window procedure of the editor's child window class.
LRESULT CALLBACK EditorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
