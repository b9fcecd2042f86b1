// What the processor's tests share: JUCE's GUI environment for the whole
// program, a view of the message boxes shown, and a processor made over a
// probe core of a given shape. The test program is the processor's module,
// so the probe core is copied beside it.
#pragma once

#include "LoadedLibrary.h"
#include "core/probe/probe_control.h"
#include "processor/TolvarAudioProcessor.h"
#include "win32_testing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace aaxtest {

struct MessageBox
{
    HWND owner = nullptr;
    std::string text;
    std::string caption;
    UINT type = 0;
};

// Sees every message box while it lives.
class MessageBoxRecorder
{
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();

    std::vector<MessageBox> boxes;
};

// The parameter changes that reach the host side of a processor.
class ParameterChangeRecorder : public juce::AudioProcessorListener
{
public:
    struct Change
    {
        int index;
        float value;
    };

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        changes.push_back ({ index, value });
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::vector<Change> changes;
};

// Each test starts from the probe's default shape and ends with every
// probe record forgotten.
class ProbeTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A processor over a probe instance of nextShape(); its calls so far are
    // forgotten unless keepConstructionCalls.
    std::unique_ptr<TolvarAudioProcessor> makeProcessor (bool keepConstructionCalls = false);
    probe::Instance* probeOf (const TolvarAudioProcessor& processor) const;

    MessageBoxRecorder messageBoxes;
};

// The dispatcher calls with one opcode.
std::vector<probe::Call> dispatcherCalls (probe::Instance* instance, VstInt32 opcode);
std::vector<probe::Call> callsOfKind (probe::Instance* instance, probe::CallKind kind);

// The probe core file beside the test program.
std::string probeCorePath();

} // namespace aaxtest
