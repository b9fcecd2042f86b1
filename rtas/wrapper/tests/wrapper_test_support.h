// Shared by the wrapper's tests: a probe core loaded by its bare name, the
// message boxes the wrapper shows, and a process callback that records.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "CPluginWrapper.h"
#include "probe_control.h"

constexpr const char* kCoreFileName = "ZRV Tarvine2.dll";

struct ShownBox
{
    std::string text;
    std::string caption;
    UINT type;
    HWND owner;
};

class RecordingCallback : public CPluginWrapperCallback
{
public:
    void CoreIdle() override { ++idles; }
    void OnCoreParameterChanged(std::int32_t index, float value) override { changes.push_back({index, value}); }
    void RefreshAllControls() override { ++refreshes; }
    void Reserved() override {}

    struct Change
    {
        std::int32_t index;
        float value;
    };
    int idles = 0;
    int refreshes = 0;
    std::vector<Change> changes;
};

// Resets the probe, points the DLL directory at the probe with "main",
// observes message boxes; undoes all of it afterwards.
class WrapperTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A wrapper whose core is a probe of the given shape.
    std::unique_ptr<CPluginWrapper> LoadedWrapper(const probe::Shape& shape, CEffectProcess* owner = nullptr);
    probe::Instance* Probe() { return probe::lastInstance(); }
    std::vector<probe::Call> DispatcherCalls();
    std::vector<VstInt32> Opcodes() { return probe::dispatcherOpcodes(Probe()); }

    std::vector<ShownBox> boxes;
    RecordingCallback callback;
};

bool IsCoreLibraryLoaded();

// A wrapper whose core call of ProcessCore holds the audio thread inside it
// until the test releases it, so that the main thread's waits can be seen.
class BlockingWrapper : public CPluginWrapper
{
public:
    using CPluginWrapper::CPluginWrapper;
    void RawProcessReplacing(float** inputs, float** outputs, std::int32_t frames) override
    {
        entered.store(true);
        while (!released.load()) {
        }
        CPluginWrapper::RawProcessReplacing(inputs, outputs, frames);
    }
    std::atomic<bool> entered{false};
    std::atomic<bool> released{false};
};
