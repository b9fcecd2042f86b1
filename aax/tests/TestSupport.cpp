/*
 * Supports tests that run a processor over a probe core. A global GoogleTest environment keeps
 * JUCE's GUI initialised around the whole run. While a MessageBoxRecorder lives, recordBox appends
 * each observed box to its list. ProbeTest resets the probe before and after each test, and the
 * query functions return copies of the matching calls in recorded order.
 */
#include "TestSupport.h"

#include <string>

namespace aaxtest {
namespace {

class JuceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { gui.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
};

// GoogleTest takes ownership of the environment, so nothing here deletes it. Initialising this
// variable is what registers it.
[[maybe_unused]] ::testing::Environment* const juceEnvironment =
    ::testing::AddGlobalTestEnvironment (new JuceEnvironment());

int recordBox (void* context, HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    auto& boxes = static_cast<MessageBoxRecorder*> (context)->boxes;
    // Null strings become "<null>", since a std::string must not be built from a null pointer.
    boxes.push_back ({ owner, text != nullptr ? text : "<null>", caption != nullptr ? caption : "<null>", type });
    return IDOK;
}

} // namespace

MessageBoxRecorder::MessageBoxRecorder()
{
    Win32Testing_SetMessageBoxObserver (recordBox, this);
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    // The observer's context is this object, so it must be withdrawn before boxes is destroyed.
    Win32Testing_SetMessageBoxObserver (nullptr, nullptr);
}

void ProbeTest::SetUp()
{
    probe::reset();
}

void ProbeTest::TearDown()
{
    probe::reset();
}

std::unique_ptr<TolvarAudioProcessor> ProbeTest::makeProcessor (bool keepConstructionCalls)
{
    auto processor = std::make_unique<TolvarAudioProcessor>();

    // Leaves a test with only the calls it causes itself; without a core there is no record to
    // clear.
    if (! keepConstructionCalls && processor->coreEffect != nullptr)
        probe::clearCalls (probeOf (*processor));

    return processor;
}

probe::Instance* ProbeTest::probeOf (const TolvarAudioProcessor& processor) const
{
    return probe::instanceFor (processor.coreEffect);
}

std::vector<probe::Call> dispatcherCalls (probe::Instance* instance, VstInt32 opcode)
{
    std::vector<probe::Call> found;

    for (const auto& call : probe::callsOf (instance))
        if (call.kind == probe::CallKind::Dispatcher && call.opcode == opcode)
            found.push_back (call);

    return found;
}

std::vector<probe::Call> callsOfKind (probe::Instance* instance, probe::CallKind kind)
{
    std::vector<probe::Call> found;

    for (const auto& call : probe::callsOf (instance))
        if (call.kind == kind)
            found.push_back (call);

    return found;
}

std::string probeCorePath()
{
    return std::string (AAX_TEST_PROGRAM_DIR) + "/ZRV Tarvine2.dll";
}

} // namespace aaxtest
