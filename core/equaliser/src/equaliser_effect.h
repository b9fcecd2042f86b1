// One instance of the equaliser as a VST 2 effect. Threads: processing runs
// on the host's audio thread; parameter values may be set from any thread;
// programs, chunks, texts and the editor come from the main thread. The live
// parameter values are atomics that the audio thread takes as one whole set
// once per sub-block, so a program change or a restored chunk is heard all at
// once; everything the filters hold belongs to the audio thread alone, and
// the other threads reach it only through those values and two atomic
// requests (a new sample rate, a reset on resume).
#pragma once

#include "editor_window.h"
#include "filter_chain.h"
#include "programs.h"
#include "state_chunk.h"

#include <vst2/vst2.h>

#include <atomic>

namespace tarvine {

constexpr char kEffectName[] = "ZRV Tarvine2";
constexpr char kVendorName[] = "ZRVtonecraft";
constexpr char kProductName[] = "ZRV Tarvine2";
constexpr VstInt32 kUniqueId = vstFourCC('Z', 'z', 'T', 'V');
constexpr VstInt32 kEffectVersion = 1;

// What the audio thread shares with the others is a lock-free atomic in
// both trees, so processing never waits for a lock hidden in the library.
static_assert(std::atomic<float>::is_always_lock_free && std::atomic<double>::is_always_lock_free
                  && std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free
                  && std::atomic<VstIntPtr>::is_always_lock_free,
              "the audio thread's shared values must be lock-free");

class EqualiserEffect
{
public:
    explicit EqualiserEffect(audioMasterCallback host);
    ~EqualiserEffect();
    EqualiserEffect(const EqualiserEffect&) = delete;
    EqualiserEffect& operator=(const EqualiserEffect&) = delete;

    AEffect* record() { return &effect_; }
    static EqualiserEffect* of(AEffect* effect) { return static_cast<EqualiserEffect*>(effect->object); }

    // Any thread.
    void setParameter(int index, float value);
    float getParameter(int index) const;
    double sampleRate() const { return sampleRate_.load(std::memory_order_relaxed); }

    // Audio thread.
    void processReplacing(float** inputs, float** outputs, VstInt32 frames);
    void setSampleRate(float rate);
    void setBlockSize(VstIntPtr frames);
    void resume();

    // Main thread.
    int currentProgram() const { return currentProgram_.load(std::memory_order_relaxed); }
    bool setProgram(VstIntPtr program);
    void programName(char* text) const;
    void renameProgram(const char* name);
    bool programNameAt(VstInt32 program, char* text) const;
    bool parameterName(VstInt32 index, char* text) const;
    bool parameterLabel(VstInt32 index, char* text) const;
    bool parameterDisplay(VstInt32 index, char* text) const;
    bool parameterProperties(VstInt32 index, VstParameterProperties* properties) const;
    VstIntPtr bankChunk(void** data);
    bool restoreBankChunk(const void* data, VstIntPtr size);
    EditorWindow& editor() { return editor_; }

    // The editor's edits: set here, then reported to the host.
    void beginEdit(int index);
    void editParameter(int index, float value);
    void endEdit(int index);

private:
    VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f);
    void saveLiveValues();
    void loadLiveValues();

    AEffect effect_{};
    audioMasterCallback host_;
    LiveParameters live_;
    ProgramBank bank_;
    std::atomic<int> currentProgram_{0};
    std::atomic<double> sampleRate_{44100.0};
    std::atomic<VstIntPtr> blockSize_{1024};
    std::atomic<bool> resetPending_{true};
    ChunkBytes chunk_{};
    EditorWindow editor_;

    // Audio thread only.
    FilterChain chain_;
    double chainRate_ = 0.0;
};

} // namespace tarvine
