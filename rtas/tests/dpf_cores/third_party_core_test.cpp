// Real VST 2 effects that others wrote, as the core of the 32-bit module:
// effects of Debian's dpf-plugins-vst (its i386 build), staged in the build
// tree under the core's file name, each in a folder of its own that becomes
// the DLL directory. Each effect is also loaded on its own, straight from
// the package, as the reference for what it says and renders by itself.
#include "module_test_support.h"

#include <dlfcn.h>

#include <cmath>
#include <fstream>
#include <ostream>

#include "CPluginControl.h"

namespace {

constexpr OSType kStateChunk = DAEFourCC("All ");
constexpr int32_t kBypass = 1;
constexpr int32_t kBypassOn = INT32_MAX;
constexpr int32_t kQuantum = 64; // the host quantum the fixture sets
constexpr float kSampleRate = 44100.0f;
// A whole number of quanta, 64 of 64 frames, which ReferenceEffect::Render relies on.
constexpr int32_t kFrames = 4096;
constexpr std::size_t kTextRoom = 256;
// Names and value texts are compared up to this many characters, the terminator not counted.
constexpr std::size_t kShownLength = 31;

// An effect by its name, which also forms its folder and library paths and the test's name. The
// value has to differ visibly from the one the effect starts with, since the tests expect its text
// to change.
struct ThirdPartyEffect {
    const char* name;
    // The host change the tests make: a parameter and the core value it gets.
    int32_t parameter;
    float value;
};

void PrintTo(const ThirdPartyEffect& effect, std::ostream* out)
{
    *out << effect.name;
}

const ThirdPartyEffect kEffects[] = {
    {"3BandEQ", 0, 0.0f},     // the low band down to its least gain
    {"MaBitcrush", 0, 0.75f}, // another resolution
    {"PingPongPan", 1, 0.2f}, // a narrower width
};

// The host's control value for a core value, and back, as the module maps them.
int32_t ControlValueOf(float coreValue)
{
    // Calculated in double, since a float cannot hold every 32-bit value. 0.75 gives 3221225471.25
    // - 2147483648 = 1073741823.25, rounded to 1073741823. Nothing is clamped here, so coreValue
    // has to lie between 0 and 1.
    return static_cast<int32_t>(std::floor(4294967295.0 * static_cast<double>(coreValue) - 2147483648.0 + 0.5));
}

float CoreValueOf(int32_t controlValue)
{
    return static_cast<float>((static_cast<double>(controlValue) + 2147483648.0) / 4294967295.0);
}

std::string FirstLine(const char* text)
{
    const std::string all(text);
    // Without a line break find gives npos, and substr then returns the whole text.
    return all.substr(0, all.find('\n'));
}

std::string StagingStatus()
{
    // If the file cannot be opened the status stays empty, which SetUp reports as a failure and
    // not as a skip.
    std::ifstream file(DPF_STAGE_DIR "/status.txt");
    std::string status;
    std::getline(file, status);
    return status;
}

// Two channels of reproducible noise.
std::vector<float> Noise(int32_t frames, std::uint32_t seed)
{
    std::vector<float> noise(static_cast<std::size_t>(frames));
    for (float& sample : noise) {
        // The unsigned product wraps at 32 bits, so a seed gives the same samples on every run.
        // The shift leaves 24 bits, which a float holds exactly, and the samples lie from -0.5 up
        // to but not including 0.5.
        seed = seed * 1664525u + 1013904223u;
        sample = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    return noise;
}

// The effect run by a plain VST 2 host of its own, as the module runs it:
// opened, given the rate and the quantum, resumed, processed in quanta.
class ReferenceEffect {
public:
    explicit ReferenceEffect(const std::string& path)
    {
        // RTLD_LOCAL keeps the symbols of this library from being used to resolve those of
        // libraries loaded later, such as the core of the module. Each early return below leaves
        // effect null, which Loaded reports.
        library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return;
        auto entry = reinterpret_cast<VstPluginMainProc>(dlsym(library, "main"));
        if (entry == nullptr)
            return;
        effect = entry(&Host);
        if (effect == nullptr)
            return;
        // The effect has to be opened before anything else, and it learns the rate and block size
        // while still suspended. Only then is it switched on.
        Dispatch(effOpen, 0, 0, nullptr, 0.0f);
        Dispatch(effSetSampleRate, 0, 0, nullptr, kSampleRate);
        Dispatch(effSetBlockSize, 0, kQuantum, nullptr, 0.0f);
        Dispatch(effMainsChanged, 0, 1, nullptr, 0.0f);
    }
    ~ReferenceEffect()
    {
        // Undone in reverse order: switched off, closed, and only then unloaded, because the
        // dispatcher is code inside the library. The library is checked separately, since it may
        // be loaded without having given an effect.
        if (effect != nullptr) {
            Dispatch(effMainsChanged, 0, 0, nullptr, 0.0f);
            Dispatch(effClose, 0, 0, nullptr, 0.0f);
        }
        if (library != nullptr)
            dlclose(library);
    }
    // A copy would close the same effect and library a second time.
    ReferenceEffect(const ReferenceEffect&) = delete;
    ReferenceEffect& operator=(const ReferenceEffect&) = delete;

    bool Loaded() const { return effect != nullptr; }
    // This and the calls below go straight through the effect pointer, so they need Loaded to be
    // true.
    int32_t NumParams() const { return effect->numParams; }
    float Get(int32_t index) { return effect->getParameter(effect, index); }
    void Set(int32_t index, float value) { effect->setParameter(effect, index, value); }
    bool CanBeAutomated(int32_t index) { return Dispatch(effCanBeAutomated, index, 0, nullptr, 0.0f) != 0; }
    std::string Text(VstInt32 opcode, int32_t index)
    {
        // The opcode passes no length to the effect, so the buffer is generous. It starts zeroed
        // and reads as an empty text if the effect writes nothing.
        char text[kTextRoom] = {};
        Dispatch(opcode, index, 0, text, 0.0f);
        return text;
    }
    // The current value's text and its unit, as a host control shows them.
    std::string Shown(int32_t index)
    {
        return (Text(effGetParamDisplay, index) + " " + Text(effGetParamLabel, index)).substr(0, kShownLength);
    }
    void Render(const std::vector<float>& left, const std::vector<float>& right, std::vector<float>& outLeft,
                std::vector<float>& outRight)
    {
        // Stands in for the third and fourth inputs, which the module also fills with silence when
        // no side chain comes.
        std::vector<float> silence(static_cast<std::size_t>(kQuantum), 0.0f);
        // Each call hands over a full quantum, so the input length must be a multiple of 64. The
        // output vectors must already have that length, since nothing is resized here.
        for (std::size_t first = 0; first < left.size(); first += kQuantum) {
            float* inputs[4] = {const_cast<float*>(&left[first]), const_cast<float*>(&right[first]), silence.data(),
                                silence.data()};
            float* outputs[2] = {&outLeft[first], &outRight[first]};
            effect->processReplacing(effect, inputs, outputs, kQuantum);
        }
    }

private:
    VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
    {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }
    // The effect may call this while its entry function is still running, before the effect member
    // is set. It therefore answers from constants alone and ignores the pointer it is given.
    static VstIntPtr VSTCALLBACK Host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
    {
        switch (opcode) {
        case audioMasterVersion:
            return 2400;
        case audioMasterGetSampleRate:
            return static_cast<VstIntPtr>(kSampleRate);
        case audioMasterGetBlockSize:
            return kQuantum;
        default:
            return 0;
        }
    }

    void* library = nullptr;
    AEffect* effect = nullptr;
};

class ThirdPartyCoreTest : public ModuleTest, public ::testing::WithParamInterface<ThirdPartyEffect> {
protected:
    void SetUp() override
    {
        // The base class goes first. After it come the status, the DLL directory and the
        // reference, each needed only if the one before it succeeded.
        ModuleTest::SetUp();
        const std::string status = StagingStatus();
        // Searching with rfind at position 0 tests for a prefix. An effect set that is unavailable
        // skips the test, while any other status that does not begin with "staged " fails it.
        if (status.rfind("unavailable: ", 0) == 0)
            GTEST_SKIP() << "dpf-plugins-vst:i386 is not staged, " << status;
        ASSERT_EQ(status.rfind("staged ", 0), 0u)
            << "no staged effects (status '" << status << "'): CTest's set-up test stage_dpf_plugins_i386 stages them";
        const std::string coreDir = std::string(DPF_STAGE_DIR "/cores/") + GetParam().name;
        // The module finds its core through this directory, so it has to be set before
        // CreateWithCore runs.
        ASSERT_TRUE(SetDllDirectoryA(coreDir.c_str()));
        reference.reset(new ReferenceEffect(std::string(DPF_STAGE_DIR "/root/usr/lib/vst/") + GetParam().name +
                                            "-vst.so"));
        ASSERT_TRUE(reference->Loaded()) << dlerror();
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped or failed SetUp, when there may be no reference.
        // Resetting an empty pointer does nothing.
        reference.reset();
        ModuleTest::TearDown();
    }

    std::unique_ptr<DAEHostProcess> CreateWithCore()
    {
        auto process = CreateProcess(kStereoType);
        // The ASSERT macros return without a value and cannot be used in a function that returns
        // one. The callers therefore check the pointer for null themselves.
        EXPECT_EQ(messageBoxes, 0) << "the module could not load the effect";
        EXPECT_NE(process, nullptr);
        return process;
    }
    void Render(DAEHostProcess& process, std::vector<float>& outLeft, std::vector<float>& outRight)
    {
        // Both outputs get their full length before their data pointers are taken. The host hands
        // over all 4096 frames in one call.
        outLeft.assign(left.size(), 0.0f);
        outRight.assign(left.size(), 0.0f);
        ASSERT_EQ(process.Render({left.data(), right.data()}, {outLeft.data(), outRight.data()}, kFrames), kFrames);
    }
    int32_t ChangedControl() const { return GetParam().parameter + 2; }

    std::unique_ptr<ReferenceEffect> reference;
    const std::vector<float> left = Noise(kFrames, 1);
    const std::vector<float> right = Noise(kFrames, 2);
};

TEST_P(ThirdPartyCoreTest, ItsControlsShowItsOwnNamesValuesAndTexts)
{
    auto process = CreateWithCore();
    ASSERT_NE(process, nullptr);
    const int32_t numParams = reference->NumParams();
    ASSERT_GT(numParams, 0);
    // Control 1 is the bypass and the parameters follow from 2, so the count is also the number of
    // the last control.
    ASSERT_EQ(process->NumControls(), numParams + 1);
    for (int32_t i = 0; i < numParams; ++i) {
        SCOPED_TRACE(i);
        const int32_t control = i + 2;
        // The name is cut before the parameter number is put in front, so the number does not use
        // up any of the 31 characters.
        const std::string name = reference->Text(effGetParamName, i).substr(0, kShownLength);
        EXPECT_EQ(FirstLine(process->Control(control)->GetNames()), std::to_string(i) + ": " + name);
        EXPECT_EQ(process->ControlValue(control), ControlValueOf(reference->Get(i)));
        EXPECT_EQ(process->ValueText(control, kShownLength, process->ControlValue(control)), reference->Shown(i));
        EXPECT_EQ(process->IsAutomatable(control), reference->CanBeAutomated(i));
    }
}

TEST_P(ThirdPartyCoreTest, AHostChangeReachesItAndItRendersAsItDoesOnItsOwn)
{
    auto process = CreateWithCore();
    ASSERT_NE(process, nullptr);
    const int32_t control = ChangedControl();
    const std::string before = process->ValueText(control, kShownLength, process->ControlValue(control));
    const int32_t value = ControlValueOf(GetParam().value);
    ASSERT_EQ(process->SetControlValue(control, value), kDAENoError);
    // The reference gets the value mapped back from the control value, not the number from the
    // table. Both effects then hold the same float, which the exact comparison of the renders
    // needs.
    reference->Set(GetParam().parameter, CoreValueOf(value));
    // The effect shows the value it holds: the host's change is its own now.
    const std::string after = process->ValueText(control, kShownLength, value);
    EXPECT_EQ(after, reference->Shown(GetParam().parameter));
    EXPECT_NE(after, before);

    std::vector<float> outLeft, outRight, expectedLeft(left.size()), expectedRight(left.size());
    Render(*process, outLeft, outRight);
    reference->Render(left, right, expectedLeft, expectedRight);
    // Exact equality is possible because both instances start fresh, get the same parameter and
    // process the same noise in the same quanta.
    EXPECT_EQ(outLeft, expectedLeft);
    EXPECT_EQ(outRight, expectedRight);

    // Bypassed, the dry input comes through (the effect has no latency):
    // what it rendered differs from that.
    double difference = 0.0;
    for (std::size_t n = 0; n < left.size(); ++n)
        difference += std::fabs(outLeft[n] - left[n]) + std::fabs(outRight[n] - right[n]);
    // The mean absolute difference over both channels has to exceed 0.001. Otherwise an effect
    // that passed its input straight through could satisfy the comparison above.
    EXPECT_GT(difference / static_cast<double>(2 * left.size()), 1e-3);
    process->SetControlValue(kBypass, kBypassOn);
    std::vector<float> bypassedLeft, bypassedRight;
    Render(*process, bypassedLeft, bypassedRight);
    EXPECT_EQ(bypassedLeft, left);
    EXPECT_EQ(bypassedRight, right);
}

TEST_P(ThirdPartyCoreTest, ASavedStateRestoresIntoANewInstanceAndRendersTheSame)
{
    auto saved = CreateWithCore();
    ASSERT_NE(saved, nullptr);
    const int32_t control = ChangedControl();
    saved->SetControlValue(control, ControlValueOf(GetParam().value));
    int32_t result = -1;
    const std::vector<unsigned char> record = saved->GetChunk(kStateChunk, &result);
    ASSERT_EQ(result, kDAENoError);
    ASSERT_GT(record.size(), 56u + 16u);

    auto restored = CreateWithCore();
    ASSERT_NE(restored, nullptr);
    // Read before the state is set, so the test can tell a restored value from one the new
    // instance had anyway.
    const std::string fresh = restored->ValueText(control, kShownLength, restored->ControlValue(control));
    ASSERT_EQ(restored->SetChunkRecord(kStateChunk, record), kDAENoError);
    const std::string shown = restored->ValueText(control, kShownLength, restored->ControlValue(control));
    EXPECT_EQ(shown, saved->ValueText(control, kShownLength, saved->ControlValue(control)));
    EXPECT_NE(shown, fresh);

    // Neither instance has rendered yet, so both start without any signal history, and equal
    // parameters must give equal samples.
    std::vector<float> savedLeft, savedRight, restoredLeft, restoredRight;
    Render(*saved, savedLeft, savedRight);
    Render(*restored, restoredLeft, restoredRight);
    EXPECT_EQ(restoredLeft, savedLeft);
    EXPECT_EQ(restoredRight, savedRight);
}

INSTANTIATE_TEST_SUITE_P(DpfPlugins, ThirdPartyCoreTest, ::testing::ValuesIn(kEffects),
                         [](const ::testing::TestParamInfo<ThirdPartyEffect>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // wants each name once, so the names in kEffects have to keep to
                             // that.
                             return std::string(info.param.name);
                         });

} // namespace
