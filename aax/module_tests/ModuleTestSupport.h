// What the module's tests share: a Plug-Ins tree with the module bundle
// and a core beside it, the module loaded and registered through the
// stand-in host, instances of either configuration, and the message boxes
// the module shows.
#pragma once

#include "aax_host/HostedGui.h"
#include "aax_host/HostedInstance.h"
#include "aax_host/ModuleLibrary.h"
#include "aax_host/RecordingCollection.h"
#include "probe_control.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace moduletest {

enum class Core
{
    Probe,
    Equaliser,
    None,
};

// The bundle of a tree made once per process under a temporary folder:
// <tmp>/<core>/Plug-Ins/ZRV Tarvine2.aaxplugin/Contents/x64/ holds the
// module and, unless Core::None, the core as "ZRV Tarvine2.dll".
std::string bundleWith(Core core);

constexpr AAX_CTypeID kStateChunk = AAX_FourCC('A', 'l', 'l', ' ');
constexpr AAX_CTypeID kControlsChunk = AAX_FourCC('e', 'l', 'c', 'k');
constexpr const char* kBypassID = "MasterBypassID";

// The module loaded from a bundle and registered.
class LoadedModule
{
public:
    explicit LoadedModule(Core core);
    // The module of a bundle staged elsewhere.
    explicit LoadedModule(const std::string& bundlePath);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    AAX_Result registration() const { return registration_; }
    aaxhost::ModuleLibrary& library() { return library_; }
    const aaxhost::RecordingCollection& collection() const { return collection_; }
    const aaxhost::RecordingEffectDescriptor& effect() const;
    const aaxhost::RecordingComponentDescriptor& component(int channels) const;

    // A created (and initialised) instance; null with a test failure when
    // creation fails.
    std::unique_ptr<aaxhost::HostedInstance> instance(int channels, float sampleRate = 48000.0f);
    // Runs the module's messages (its timers) for the given time.
    void pump(int milliseconds);
    // Runs them until `done` holds, at most for the given time (a busy
    // machine may deliver timer ticks late); true when it came to hold.
    bool pumpUntil(const std::function<bool()>& done, int limitMilliseconds = kPumpLimitMilliseconds);
    static constexpr int kPumpLimitMilliseconds = 5000;

private:
    aaxhost::ModuleLibrary library_;
    aaxhost::RecordingCollection collection_;
    AAX_Result registration_ = AAX_ERROR_NOT_INITIALIZED;
    std::string error_;
};

// The message boxes shown while it lives; none goes to the error stream.
class MessageBoxes
{
public:
    MessageBoxes();
    ~MessageBoxes();
    const std::vector<std::string>& texts() const { return texts_; }

private:
    static int observe(void* context, HWND, LPCSTR text, LPCSTR, UINT);
    std::vector<std::string> texts_;
};

// A dispatcher of the test's own in front of a core's, for answers the
// probe does not give: `answer` sees each call first and either answers it
// or returns nothing to let the core answer. One at a time; the core's own
// dispatcher is put back at destruction.
class DispatcherShim
{
public:
    using Answer = std::function<std::optional<VstIntPtr>(VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                                          void* ptr, float opt)>;
    DispatcherShim(AEffect* effect, Answer answer);
    ~DispatcherShim();
    DispatcherShim(const DispatcherShim&) = delete;
    DispatcherShim& operator=(const DispatcherShim&) = delete;

private:
    static VstIntPtr VSTCALLBACK dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                          void* ptr, float opt);
    AEffect* effect_;
    AEffectDispatcherProc original_;
    Answer answer_;
};

// The probe's dispatcher opcodes of one kind, in order.
std::vector<VstInt32> opcodesOf(probe::Instance* instance);
int countOf(const std::vector<VstInt32>& opcodes, VstInt32 opcode);
// The calls of one kind.
std::vector<probe::Call> callsOfKind(probe::Instance* instance, probe::CallKind kind);

// The probe's shape reset to its defaults before each test.
class ModuleTest : public ::testing::Test
{
protected:
    void SetUp() override { probe::reset(); }
    void TearDown() override { probe::reset(); }
};

} // namespace moduletest
