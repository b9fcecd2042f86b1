// Real VST 2 effects that others wrote as the module's core: a few of
// Debian's dpf-plugins-vst effects, staged by the build under the core's
// file name. Each processes the audio, its controls show its own values and
// texts, a host change reaches it, and a saved state restores into a new
// instance that renders the same.
#include "ModuleTestSupport.h"

#include <dlfcn.h>

#include <cmath>
#include <filesystem>

namespace moduletest {
namespace {

namespace fs = std::filesystem;

// One render covers 256 * 16 = 4096 frames per channel.
constexpr int kBlockFrames = 256;
constexpr int kBlocks = 16;
constexpr std::size_t kTextRoom = 256;
constexpr std::size_t kNameLength = 31; // the module's parameter names are cut there

// The same effect loaded on its own, as any VST 2 host would, to tell what
// it shows for itself.
class DirectEffect
{
public:
    // Loads the library, calls its "main" entry and opens the effect. If the library, the entry or
    // the effect is missing, effect_ stays null and ok() reports it; the other accessors
    // dereference effect_ and need ok() to be true first.
    explicit DirectEffect(const std::string& path)
    {
        library_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library_ == nullptr)
            return;
        auto entry = reinterpret_cast<VstPluginMainProc>(::dlsym(library_, "main"));
        effect_ = entry != nullptr ? entry(&DirectEffect::host) : nullptr;
        if (effect_ != nullptr)
            dispatch(effOpen, 0, nullptr);
    }
    // The effect is closed before its library is unloaded, because the dispatcher it is closed
    // through is code inside that library.
    ~DirectEffect()
    {
        if (effect_ != nullptr)
            dispatch(effClose, 0, nullptr);
        if (library_ != nullptr)
            ::dlclose(library_);
    }
    // A copy would close the same effect and library a second time.
    DirectEffect(const DirectEffect&) = delete;
    DirectEffect& operator=(const DirectEffect&) = delete;

    bool ok() const { return effect_ != nullptr; }
    VstInt32 numParams() const { return effect_->numParams; }
    float value(VstInt32 index) const { return effect_->getParameter(effect_, index); }
    void setValue(VstInt32 index, float value) { effect_->setParameter(effect_, index, value); }
    std::string name(VstInt32 index) { return text(effGetParamName, index); }
    std::string label(VstInt32 index) { return text(effGetParamLabel, index); }
    std::string display(VstInt32 index) { return text(effGetParamDisplay, index); }

private:
    // The effect can call this while its entry is still running, before effect_ is assigned, so it
    // is static and leaves its AEffect argument unused. It gives a version of 2400 and answers 0
    // to everything else.
    static VstIntPtr VSTCALLBACK host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
    {
        return opcode == audioMasterVersion ? 2400 : 0;
    }
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index, void* ptr)
    {
        return effect_->dispatcher(effect_, opcode, index, 0, ptr, 0.0f);
    }
    // The buffer starts zeroed, so an effect that writes nothing yields an empty string, and the
    // last byte is set to zero again in case the text filled the buffer.
    std::string text(VstInt32 opcode, VstInt32 index)
    {
        char buffer[kTextRoom] = {};
        dispatch(opcode, index, buffer);
        buffer[kTextRoom - 1] = '\0';
        return buffer;
    }

    void* library_ = nullptr;
    AEffect* effect_ = nullptr;
};

struct EffectCase
{
    const char* name; // the package's file is <name>-vst.so
    const char* id;   // a parameter the host changes
    double value;     // to this value
};

// GoogleTest finds this by its name and argument type and prints the case by its effect name
// instead of its raw bytes.
void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }

// Stereo blocks of a tone with some noise in it, the same for every render.
struct Signal
{
    Signal() : left(kBlockFrames * kBlocks), right(kBlockFrames * kBlocks)
    {
        // The fixed seed makes each Signal identical, which the comparisons between separate
        // renders depend on.
        unsigned seed = 12345;
        for (std::size_t i = 0; i < left.size(); ++i)
        {
            seed = seed * 1103515245u + 12345u;
            // Bits 16 to 30 of the seed give 0 to 32767, so the noise runs from -0.5 to just under
            // 0.5. The first step gives 21468, a noise of about 0.155, and with the sine at 0
            // left[0] is about 0.0155.
            const float noise = static_cast<float>((seed >> 16) & 0x7FFF) / 32768.0f - 0.5f;
            left[i] = 0.3f * std::sin(0.05f * static_cast<float>(i)) + 0.1f * noise;
            // Another frequency and the opposite noise sign keep the two channels different, so an
            // effect that swaps or mixes them changes the result.
            right[i] = 0.2f * std::sin(0.011f * static_cast<float>(i)) - 0.1f * noise;
        }
    }
    std::vector<float> left, right;
};

class ThirdPartyCoresTest : public ::testing::TestWithParam<EffectCase>
{
protected:
    void SetUp() override
    {
        effectFile = std::string(TOLVAR_THIRD_PARTY_VST_DIR) + "/" + GetParam().name + "-vst.so";
        // An absent package skips the test, whereas a missing staged copy below fails it: with the
        // package present, the build should have put the core in place.
        if (!fs::exists(effectFile))
            GTEST_SKIP() << effectFile << " is absent: the dpf-plugins-vst package is not installed";
        const fs::path bundle =
            fs::path(TOLVAR_THIRD_PARTY_CORES) / GetParam().name / "Plug-Ins" / "ZRV Tarvine2.aaxplugin";
        ASSERT_TRUE(fs::exists(bundle / "Contents" / "x64" / "ZRV Tarvine2.dll")) << "not staged: " << bundle;
        module = std::make_unique<LoadedModule>(bundle.string());
        ASSERT_TRUE(module->ok()) << module->error();
    }

    // A new instance, after its own first refresh from the effect.
    std::unique_ptr<aaxhost::HostedInstance> refreshedInstance()
    {
        auto instance = module->instance(2);
        if (instance == nullptr)
            return nullptr;
        // The instance has one control more than the effect has parameters, and the refresh does
        // not post a value for that one.
        const auto parameters = static_cast<std::size_t>(instance->parameterCount() - 1);
        // Host changes made before this refresh would not reach the core. A timeout marks the test
        // as failed but still returns the instance.
        EXPECT_TRUE(module->pumpUntil([&] { return instance->context().postedValues().size() >= parameters; }));
        return instance;
    }

    // The control of one parameter against what the effect shows for itself.
    static void expectShowsTheEffectsOwn(aaxhost::HostedInstance& instance, DirectEffect& direct, VstInt32 index)
    {
        aaxhost::ParameterInfo info;
        ASSERT_EQ(instance.info(std::to_string(index), &info), AAX_SUCCESS);
        // The index and ": " count towards the 31 characters, so "0: " leaves 28 for the effect's
        // own name and "10: " leaves 27.
        EXPECT_EQ(info.name, (std::to_string(index) + ": " + direct.name(index)).substr(0, kNameLength));
        EXPECT_EQ(info.unit, direct.label(index));
        // The effect holds its values as float, so the host's double is narrowed before the
        // comparison.
        EXPECT_FLOAT_EQ(static_cast<float>(info.value), direct.value(index));
        // The control's text is the display followed directly by the label, with no space added
        // between them.
        EXPECT_EQ(info.valueText, direct.display(index) + direct.label(index));
    }

    static std::vector<float> render(aaxhost::HostedInstance& instance)
    {
        const Signal signal;
        // The left channel fills the first half and the right channel the second: block 3 starts
        // at 768 on the left and at 4096 + 768 = 4864 on the right.
        std::vector<float> out(2 * signal.left.size());
        for (int block = 0; block < kBlocks; ++block)
        {
            const std::size_t at = static_cast<std::size_t>(block) * kBlockFrames;
            std::vector<float> left(signal.left.begin() + static_cast<std::ptrdiff_t>(at),
                                    signal.left.begin() + static_cast<std::ptrdiff_t>(at + kBlockFrames));
            std::vector<float> right(signal.right.begin() + static_cast<std::ptrdiff_t>(at),
                                     signal.right.begin() + static_cast<std::ptrdiff_t>(at + kBlockFrames));
            // The same buffers serve as input and output, as the audio is processed in place, so
            // each block works on copies of the signal.
            float* channels[2] = {left.data(), right.data()};
            instance.process(channels, channels, kBlockFrames);
            std::copy(left.begin(), left.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
            std::copy(right.begin(), right.end(), out.begin() + static_cast<std::ptrdiff_t>(signal.left.size() + at));
        }
        return out;
    }

    std::string effectFile;
    std::unique_ptr<LoadedModule> module;
};

TEST_P(ThirdPartyCoresTest, ControlsShowTheEffectsOwnNamesValuesAndTexts)
{
    auto instance = refreshedInstance();
    ASSERT_TRUE(instance);
    DirectEffect direct(effectFile);
    ASSERT_TRUE(direct.ok());
    // Checked before the loop, which asks the instance for each index the effect has.
    ASSERT_EQ(instance->parameterCount(), direct.numParams() + 1);

    const auto& posted = instance->context().postedValues();
    for (VstInt32 i = 0; i < direct.numParams(); ++i)
    {
        SCOPED_TRACE(i);
        expectShowsTheEffectsOwn(*instance, direct, i);
        // Indexing by i relies on the refresh posting the values in parameter order.
        EXPECT_FLOAT_EQ(static_cast<float>(posted[static_cast<std::size_t>(i)].normalizedValue), direct.value(i));
    }
}

TEST_P(ThirdPartyCoresTest, AHostChangeReachesTheEffectAndItsText)
{
    const EffectCase& c = GetParam();
    auto instance = refreshedInstance();
    ASSERT_TRUE(instance);
    ASSERT_EQ(instance->setValue(c.id, c.value), AAX_SUCCESS);

    DirectEffect direct(effectFile);
    ASSERT_TRUE(direct.ok());
    const VstInt32 index = std::stoi(c.id);
    // The direct effect gets the same value, so the expected text comes from the effect itself and
    // none has to be written down here.
    direct.setValue(index, static_cast<float>(c.value));
    expectShowsTheEffectsOwn(*instance, direct, index);
}

// Processed, the audio differs from the bypassed audio (the input); a state
// saved after the change restores into a new instance that renders the same.
TEST_P(ThirdPartyCoresTest, ProcessesAndASavedStateRendersTheSame)
{
    const EffectCase& c = GetParam();
    auto changed = refreshedInstance();
    ASSERT_TRUE(changed);
    ASSERT_EQ(changed->setValue(c.id, c.value), AAX_SUCCESS);
    std::vector<std::uint8_t> state;
    // Saved before any rendering, so the state holds the changed value and no effect of processed
    // audio.
    ASSERT_EQ(changed->saveChunk(kStateChunk, &state), AAX_SUCCESS);

    auto restored = refreshedInstance();
    ASSERT_TRUE(restored);
    ASSERT_EQ(restored->loadChunk(kStateChunk, state), AAX_SUCCESS);
    double value = -1.0;
    ASSERT_EQ(restored->value(c.id, &value), AAX_SUCCESS);
    double expected = -1.0;
    ASSERT_EQ(changed->value(c.id, &expected), AAX_SUCCESS);
    // An exact comparison: the value has to survive saving and loading without rounding.
    EXPECT_EQ(value, expected);

    auto bypassed = refreshedInstance();
    ASSERT_TRUE(bypassed);
    ASSERT_EQ(bypassed->setBypass(true), AAX_SUCCESS);

    // Each instance is rendered once, from its start. A second render of the same instance could
    // begin with the tail of the first, such as a reverb's, and the exact comparisons below would
    // no longer hold.
    const std::vector<float> processed = render(*changed);
    EXPECT_NE(processed, render(*bypassed));
    EXPECT_EQ(render(*restored), processed);
}

// Each case moves its parameter to the value given.
INSTANTIATE_TEST_SUITE_P(DpfEffects, ThirdPartyCoresTest,
                         ::testing::Values(EffectCase{"MaBitcrush", "0", 0.0}, EffectCase{"PingPongPan", "0", 0.9},
                                           EffectCase{"MVerb", "7", 1.0}, EffectCase{"MaFreeverb", "1", 0.9}),
                         [](const ::testing::TestParamInfo<EffectCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique within the suite.
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace moduletest
