// What a process builds at construction and how it carries values between
// the host's controls and the core.
#include "module_test_support.h"

#include <cmath>
#include <cstring>

#include "CPluginControl.h"

namespace {

using ProcessTest = ModuleTest;

probe::ParameterShape Named(const std::string& name)
{
    probe::ParameterShape parameter;
    parameter.name = name;
    return parameter;
}

// The bypass is control 1 and comes from the process itself, so core parameter i sits at control i
// + 2, the offset the other tests here count with.
TEST_F(ProcessTest, ACoreWithoutParametersGivesOnlyTheMasterBypass)
{
    Shape().numParams = 0;
    auto process = CreateProcess(kStereoType);
    ASSERT_NE(process, nullptr);
    ASSERT_EQ(process->NumControls(), 1);
    EXPECT_STREQ(process->Control(1)->GetNames(), "Master Bypass\nMstr Byp\nMBYP");
    EXPECT_EQ(process->Control(1)->GetControlType(), CPluginControl::kControlTypeOnOff);
    EXPECT_EQ(process->ControlValue(1), process->Control(1)->GetDefaultValue());
    EXPECT_TRUE(process->IsAutomatable(1));
    EXPECT_EQ(process->ValueText(1, 31, process->ControlValue(1)), "Off");
    EXPECT_EQ(process->ValueText(1, 31, INT32_MAX), "On");
}

// Each name holds three newline-separated forms: the parameter's index, a colon and up to 31
// characters of its name, then the first five characters, then the first three. "Output" at index
// 16 becomes "16: Output", "Outpu" and "Out", while an empty name leaves the index alone and two
// empty forms.
TEST_F(ProcessTest, ControlNamesCarryTheIndexAndTwoShortForms)
{
    Shape().numParams = 18;
    Shape().parameters.resize(18);
    Shape().parameters[0] = Named("Q");
    Shape().parameters[1] = Named("");
    Shape().parameters[2] = Named(std::string(40, 'x'));
    Shape().parameters[16] = Named("Output");
    auto process = CreateProcess(kStereoType);
    ASSERT_EQ(process->NumControls(), 19);
    EXPECT_STREQ(process->Control(2)->GetNames(), "0: Q\nQ\nQ\n");
    EXPECT_STREQ(process->Control(3)->GetNames(), "1: \n\n\n");
    EXPECT_EQ(std::string(process->Control(4)->GetNames()), "2: " + std::string(31, 'x') + "\nxxxxx\nxxx\n");
    EXPECT_STREQ(process->Control(18)->GetNames(), "16: Output\nOutpu\nOut\n");
    for (int32_t number = 1; number <= 19; ++number)
        EXPECT_EQ(process->Control(number)->GetControlNumber(), number);
}

// The step count follows from the properties the core answers with: the integer range 0 to 3
// includes both ends and gives 4 steps, a float step leaves the control continuous with a coarser
// count, and a parameter without an answer gets 1000 steps.
TEST_F(ProcessTest, IntegerStepParametersBecomeDiscreteControls)
{
    Shape().numParams = 3;
    Shape().parameters.resize(3);
    Shape().parameters[0].answersProperties = true;
    Shape().parameters[0].properties.flags = kVstParameterUsesIntStep;
    Shape().parameters[0].properties.minInteger = 0;
    Shape().parameters[0].properties.maxInteger = 3;
    Shape().parameters[1].answersProperties = true;
    Shape().parameters[1].properties.flags = kVstParameterUsesFloatStep;
    // 0.1f lies slightly above 0.1, so ten steps of it overshoot 1.0 and only nine whole ones fit;
    // the count expected below is 9 and not 10.
    Shape().parameters[1].properties.stepFloat = 0.1f;
    auto process = CreateProcess(kStereoType);
    EXPECT_EQ(process->Control(2)->GetControlType(), CPluginControl::kControlTypeDiscrete);
    EXPECT_EQ(process->NumSteps(2), 4);
    EXPECT_EQ(process->Control(3)->GetControlType(), CPluginControl::kControlTypeContinuous);
    EXPECT_EQ(process->NumSteps(3), 9);
    EXPECT_EQ(process->Control(4)->GetControlType(), CPluginControl::kControlTypeContinuous);
    EXPECT_EQ(process->NumSteps(4), 1000);
}

// INT32_MIN maps to 0.0 in the core, 0 to 0.5 and INT32_MAX to 1.0. The bypass has no parameter
// behind it, so its change must cause no call to the core's setter.
TEST_F(ProcessTest, ControlChangesReachTheCoreExceptTheMasterBypass)
{
    struct Case {
        int32_t control;
        int32_t value;
        bool reachesCore;
        float coreValue;
    };
    const Case cases[] = {
        {1, 1, false, 0.0f},          {2, INT32_MAX, true, 1.0f}, {2, INT32_MIN, true, 0.0f},
        {3, INT32_MAX, true, 1.0f},   {3, 0, true, 0.5f},
    };
    Shape().numParams = 2;
    Shape().parameters.resize(2);
    // 0.25 differs from every value the cases send to the core, and each value differs from the
    // one before it on the same control, so each case is a real change and not a repeat.
    Shape().parameters[0].initialValue = 0.25f;
    Shape().parameters[1].initialValue = 0.25f;
    // A discrete control uses the same mapping to the core.
    Shape().parameters[1].answersProperties = true;
    Shape().parameters[1].properties.flags = kVstParameterUsesIntStep;
    Shape().parameters[1].properties.maxInteger = 7;
    auto process = CreateProcess(kStereoType);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        probe::clearCalls(Probe());
        // In the first case a bypass value of 1, just above the middle of the range, already turns
        // the bypass on. Nothing later in the table touches control 1, so the flag can be checked
        // after the loop.
        process->SetControlValue(c.control, c.value);
        const auto sets = CallsOf(probe::CallKind::SetParameter);
        if (!c.reachesCore) {
            EXPECT_TRUE(sets.empty());
            continue;
        }
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(sets[0].index, c.control - 2);
        EXPECT_FLOAT_EQ(sets[0].parameterValue, c.coreValue);
    }
    // The bypass change reached the render's bypass flag.
    EXPECT_TRUE(process->Process()->IsBypassed());
}

TEST_F(ProcessTest, CoreReportsMoveTheControlWithoutEchoingToTheCore)
{
    Shape().numParams = 2;
    auto process = CreateProcess(kStereoType);
    probe::clearCalls(Probe());
    probe::HostRequest automate;
    automate.opcode = audioMasterAutomate;
    automate.index = 1;
    automate.opt = 0.5f;
    // The core holds the new value before it reports it, so a process that read the value back
    // would see 0.5 as well; only the recorded calls tell the two ways apart.
    probe::setParameterValue(Probe(), 1, 0.5f);
    probe::callHost(Probe(), automate);
    EXPECT_EQ(process->ControlValue(3), 0);
    // An echo would first read the core's value back before setting it.
    EXPECT_TRUE(CallsOf(probe::CallKind::GetParameter).empty());
    EXPECT_TRUE(CallsOf(probe::CallKind::SetParameter).empty());

    // An index the core does not have is ignored.
    automate.index = 2;
    probe::callHost(Probe(), automate);
    EXPECT_EQ(process->NumControls(), 3);
}

// The update request names no parameter, so the process rereads all of them. Values outside 0.0 to
// 1.0 are held at the ends: 1.5 arrives as INT32_MAX and -0.5 as INT32_MIN, with no overflow in
// the conversion to int32.
TEST_F(ProcessTest, ADisplayUpdatePullsEveryCoreValueIntoTheControlsWithoutEchoing)
{
    struct Case {
        float coreValue;
        int32_t controlValue;
    };
    const Case cases[] = {{0.0f, INT32_MIN}, {0.5f, 0}, {1.0f, INT32_MAX}, {1.5f, INT32_MAX}, {-0.5f, INT32_MIN}};
    const int32_t count = static_cast<int32_t>(sizeof cases / sizeof cases[0]);
    Shape().numParams = count;
    Shape().parameters.resize(static_cast<std::size_t>(count));
    for (probe::ParameterShape& parameter : Shape().parameters)
        parameter.initialValue = 0.25f;
    auto process = CreateProcess(kStereoType);
    const int32_t bypassBefore = process->ControlValue(1);
    for (int32_t i = 0; i < count; ++i)
        probe::setParameterValue(Probe(), i, cases[i].coreValue);
    probe::clearCalls(Probe());
    probe::HostRequest update;
    update.opcode = audioMasterUpdateDisplay;
    probe::callHost(Probe(), update);
    for (int32_t i = 0; i < count; ++i)
        EXPECT_EQ(process->ControlValue(i + 2), cases[i].controlValue) << i;
    EXPECT_EQ(process->ControlValue(1), bypassBefore);
    // One read per parameter and nothing sent back: an echo would read again.
    const auto reads = CallsOf(probe::CallKind::GetParameter);
    ASSERT_EQ(reads.size(), static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        EXPECT_EQ(reads[static_cast<std::size_t>(i)].index, i);
    EXPECT_TRUE(CallsOf(probe::CallKind::SetParameter).empty());
}

// A posted change, unlike SetControlValue, is only queued. An audioMasterIdle request from the
// core has to drive the group's idle service, which applies it.
TEST_F(ProcessTest, ACoreIdleRequestRunsTheGroupsIdleService)
{
    Shape().numParams = 1;
    auto process = CreateProcess(kStereoType);
    // A host change waits in the library's queue until idle time.
    ASSERT_EQ(process->PostControlChange(2, INT32_MAX), kDAENoError);
    EXPECT_NE(process->ControlValue(2), INT32_MAX);
    probe::HostRequest idle;
    idle.opcode = audioMasterIdle;
    probe::callHost(Probe(), idle);
    EXPECT_EQ(process->ControlValue(2), INT32_MAX);
}

// The rate changes only while the core is switched off: effMainsChanged with 0, then
// effSetSampleRate, then effMainsChanged with 1. A host rate of 0 is no usable rate and becomes
// 44100.
TEST_F(ProcessTest, SampleRateChangesSuspendAndResumeTheCore)
{
    struct Case {
        int32_t rate;
        float coreRate;
    };
    const Case cases[] = {{48000, 48000.0f}, {0, 44100.0f}, {96000, 96000.0f}};
    auto process = CreateProcess(kStereoType);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        probe::clearCalls(Probe());
        process->SetSampleRate(c.rate);
        const auto calls = CallsOf(probe::CallKind::Dispatcher);
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0].opcode, effMainsChanged);
        EXPECT_EQ(calls[0].value, 0);
        EXPECT_EQ(calls[1].opcode, effSetSampleRate);
        EXPECT_EQ(calls[1].opt, c.coreRate);
        EXPECT_EQ(calls[2].opcode, effMainsChanged);
        EXPECT_EQ(calls[2].value, 1);
    }
}

TEST_F(ProcessTest, TheCoreIsSetUpBeforeItResumes)
{
    struct Case {
        int32_t hostRate;
        float coreRate;
    };
    const Case cases[] = {{0, 44100.0f}, {48000, 48000.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hostRate);
        probe::reset();
        host.SetSampleRate(c.hostRate);
        SetHostQuantum(256);
        auto process = CreateProcess(kStereoType);
        // The last rate and block size the core hears before it resumes.
        const auto calls = CallsOf(probe::CallKind::Dispatcher);
        // The -1 marks a value the core was never told, so a missing call fails the comparison
        // below.
        float rate = -1.0f;
        VstIntPtr blockSize = -1;
        bool resumed = false;
        for (const probe::Call& call : calls) {
            // The scan stops at the first resume: a rate or block size sent after it would come
            // too late and must not count.
            if (call.opcode == effMainsChanged && call.value == 1) {
                resumed = true;
                break;
            }
            if (call.opcode == effSetSampleRate)
                rate = call.opt;
            if (call.opcode == effSetBlockSize)
                blockSize = call.value;
        }
        EXPECT_TRUE(resumed);
        EXPECT_EQ(rate, c.coreRate);
        EXPECT_EQ(blockSize, 256);
    }
}

TEST_F(ProcessTest, LatencyQueriesAskTheCoreEachTime)
{
    Shape().initialDelay = 100;
    auto process = CreateProcess(kStereoType);
    int32_t samples = -1;
    EXPECT_EQ(process->Latency(&samples), 0);
    EXPECT_EQ(samples, 100);
    // The core changes its delay without telling the host. A process that kept the first answer
    // would still report 100 here.
    effectOf(Probe())->initialDelay = 250;
    EXPECT_EQ(process->Latency(&samples), 0);
    EXPECT_EQ(samples, 250);
}

// The host compensates the latency it is told; the bypass delays by the one
// the rings can hold. Both must be the same number, however far out of the
// rings' reach the core's own latency lies.
TEST_F(ProcessTest, TheHostIsToldTheLatencyTheBypassCompensates)
{
    // The reported latency is held between 0 and 65535: -5 becomes 0, 65535 passes unchanged and
    // 65536 is the first to be cut.
    struct Case {
        int32_t coreLatency;
        int32_t told;
    };
    const Case cases[] = {
        {-5, 0}, {0, 0}, {1000, 1000}, {65535, 65535}, {65536, 65535}, {70000, 65535}, {INT32_MAX, 65535},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coreLatency);
        probe::reset();
        Shape().initialDelay = c.coreLatency;
        auto process = CreateProcess(kStereoType);
        int32_t samples = -1;
        EXPECT_EQ(process->Latency(&samples), 0);
        EXPECT_EQ(samples, c.told);
    }

    // Bypassed, a core of 70,000 frames: the dry signal lags by what the
    // host was told.
    probe::reset();
    Shape().initialDelay = 70000;
    auto process = CreateProcess(kStereoType);
    int32_t told = 0;
    process->Latency(&told);
    process->SetControlValue(1, INT32_MAX);
    const int32_t frames = 70000;
    std::vector<float> in = Ramp(frames), outLeft(frames), outRight(frames);
    process->Render({in.data(), in.data()}, {outLeft.data(), outRight.data()}, frames);
    // At n = 65535 the output must equal in[0]. The stride of 997 checks five frames, up to 69523,
    // and the frame before the first must still be silence.
    for (int32_t n = told; n < frames; n += 997)
        ASSERT_EQ(outLeft[n], in[n - told]) << n;
    EXPECT_EQ(outLeft[told - 1], 0.0f);
}

// A core that does not answer the value-text request leaves its tag in the
// buffer; the control shows the value as a number with the core's unit.
TEST_F(ProcessTest, ValuesACoreGivesNoTextForShowAsNumbersWithTheUnit)
{
    // The directory must be set before the process is created, since that is when the core is
    // loaded from it.
    ASSERT_TRUE(SetDllDirectoryA(SILENT_DISPLAY_CORE_DIR));
    auto process = CreateProcess(kStereoType);
    ASSERT_EQ(process->NumControls(), 2);
    EXPECT_EQ(process->ValueText(2, 31, process->ControlValue(2)), "0.250 dB");
    EXPECT_EQ(process->ValueText(2, 31, INT32_MAX), "1.000 dB");
    // The limit of 3 characters cuts "0.000 dB" to "0.0", so the unit is lost before the number is
    // refused.
    EXPECT_EQ(process->ValueText(2, 3, INT32_MIN), "0.0");
}

// A failed load shows one message box and leaves a process with no core. It still has to answer
// the latency query with 0 and to report all 100 frames as rendered, so the host's stream goes on.
TEST_F(ProcessTest, WithoutACoreTheProcessStillStandsWithTheBypassAlone)
{
    ASSERT_TRUE(SetDllDirectoryA(PROBE_NO_ENTRY_DIR));
    auto process = CreateProcess(kStereoType);
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(messageBoxes, 1);
    EXPECT_EQ(process->NumControls(), 1);
    int32_t samples = -1;
    EXPECT_EQ(process->Latency(&samples), 0);
    EXPECT_EQ(samples, 0);
    std::vector<float> in = Ramp(100);
    std::vector<float> out(100, -1.0f);
    EXPECT_EQ(process->Render({in.data()}, {out.data()}, 100), 100);
}

} // namespace
