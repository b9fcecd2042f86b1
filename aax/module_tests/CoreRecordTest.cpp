// How an instance treats its core's record: opened once as every VST 2
// host opens an effect, function pointers the record leaves null never
// called, and value texts the core did not write shown as numbers.
#include "ModuleTestSupport.h"

#include <cstring>

namespace moduletest {
namespace {

constexpr int kFrames = 64;
constexpr float kGain = 3.0f;

class CoreRecordTest : public ModuleTest
{
protected:
    void open(const probe::Shape& shape)
    {
        probe::nextShape() = shape;
        module = std::make_unique<LoadedModule>(Core::Probe);
        ASSERT_TRUE(module->ok()) << module->error();
        instance = module->instance(1);
        ASSERT_TRUE(instance);
        core = probe::lastInstance();
    }

    // One mono block of input() through the instance.
    std::vector<float> render()
    {
        std::vector<float> in = input(), out(kFrames, -7.0f);
        float* inPointer = in.data();
        float* outPointer = out.data();
        instance->process(&inPointer, &outPointer, kFrames);
        return out;
    }

    static std::vector<float> input()
    {
        std::vector<float> in(kFrames);
        for (int i = 0; i < kFrames; ++i)
            in[static_cast<std::size_t>(i)] = 0.01f * static_cast<float>(i + 1);
        return in;
    }

    static probe::Shape gainCore()
    {
        probe::Shape shape;
        shape.numParams = 2;
        shape.parameters = {{"Gain", "dB", "", 0.25f}, {"Mix", "%", "", 0.5f}};
        shape.processGain = kGain;
        return shape;
    }

    std::unique_ptr<LoadedModule> module;
    std::unique_ptr<aaxhost::HostedInstance> instance;
    probe::Instance* core = nullptr;
};

TEST_F(CoreRecordTest, TheCoreIsOpenedOnceBeforeItsFirstSuspendAndClosedLast)
{
    open(gainCore());
    const std::vector<VstInt32> created = opcodesOf(core);
    ASSERT_GE(created.size(), 2u);
    EXPECT_EQ(created[0], effOpen);
    EXPECT_EQ(created[1], effMainsChanged);
    EXPECT_EQ(countOf(created, effOpen), 1);

    instance.reset();
    const std::vector<VstInt32> all = opcodesOf(core);
    EXPECT_EQ(countOf(all, effOpen), 1);
    EXPECT_EQ(countOf(all, effClose), 1);
    EXPECT_EQ(all.back(), effClose);
}

struct NullFunctionCase
{
    const char* label;
    void (*clear)(AEffect&); // null: the entry's record comes without a dispatcher
    bool processes;          // the core still processes the audio
    bool readsValues;        // the host reads the core's values
    bool takesValues;        // host changes reach the core
};

void PrintTo(const NullFunctionCase& c, std::ostream* os) { *os << c.label; }

class NullFunctionTest : public CoreRecordTest, public ::testing::WithParamInterface<NullFunctionCase>
{
};

// Whatever the record leaves null is never called: the instance answers
// there as it does without a core and passes the audio through.
TEST_P(NullFunctionTest, IsNeverCalledAndAnsweredAsWithoutACore)
{
    const NullFunctionCase& c = GetParam();
    probe::Shape shape = gainCore();
    if (c.clear == nullptr)
        shape.entry = probe::EntryResult::NullDispatcher;
    open(shape);
    if (c.clear != nullptr)
        c.clear(*probe::effectOf(core));

    // Host writes pass from the first refresh on.
    ASSERT_TRUE(module->pumpUntil([&] { return instance->context().postedValues().size() >= 2; }));
    ASSERT_EQ(instance->setValue("0", 0.75), AAX_SUCCESS);
    double value = -1.0;
    ASSERT_EQ(instance->value("0", &value), AAX_SUCCESS);
    EXPECT_FLOAT_EQ(static_cast<float>(value), c.readsValues ? (c.takesValues ? 0.75f : 0.25f) : 0.0f);
    EXPECT_FLOAT_EQ(probe::parameterValue(core, 0), c.takesValues ? 0.75f : 0.25f);

    aaxhost::ParameterInfo info;
    ASSERT_EQ(instance->info("1", &info), AAX_SUCCESS);
    std::vector<std::uint8_t> state;
    EXPECT_EQ(instance->saveChunk(kStateChunk, &state), AAX_SUCCESS);
    EXPECT_EQ(instance->loadChunk(kStateChunk, state), AAX_SUCCESS);

    const std::vector<float> out = render();
    std::vector<float> expected = input();
    if (c.processes)
        for (float& sample : expected)
            sample *= kGain;
    EXPECT_EQ(out, expected);

    instance.reset();
    if (c.clear == nullptr)
    {
        EXPECT_TRUE(callsOfKind(core, probe::CallKind::Dispatcher).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Records, NullFunctionTest,
    ::testing::Values(NullFunctionCase{"dispatcher", nullptr, true, true, true},
                      NullFunctionCase{"processReplacing", [](AEffect& e) { e.processReplacing = nullptr; }, false,
                                       true, true},
                      NullFunctionCase{"getParameter", [](AEffect& e) { e.getParameter = nullptr; }, true, false,
                                       true},
                      NullFunctionCase{"setParameter", [](AEffect& e) { e.setParameter = nullptr; }, true, true,
                                       false}));

// A core that leaves the value-display request as it was gave no text: the
// value is shown as a number, with the unit.
TEST_F(CoreRecordTest, AValueTextTheCoreDidNotWriteShowsTheValue)
{
    open(gainCore());
    const DispatcherShim shim(probe::effectOf(core),
                              [](VstInt32 opcode, VstInt32, VstIntPtr, void*, float) -> std::optional<VstIntPtr> {
                                  if (opcode == effGetParamDisplay)
                                      return 0;
                                  return std::nullopt;
                              });
    struct Case
    {
        const char* id;
        double value;
        const char* text;
    };
    const Case cases[] = {{"0", 0.25, "0.250dB"}, {"1", 1.0, "1.000%"}, {"0", 0.0, "0.000dB"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string text;
        ASSERT_EQ(instance->stringFromValue(c.id, c.value, 0, &text), AAX_SUCCESS);
        EXPECT_EQ(text, c.text);
    }
    // Typing the number shown gives that value back.
    double typed = -1.0;
    ASSERT_EQ(instance->parameters()->GetParameterValueFromString("0", &typed, "0.375dB"), AAX_SUCCESS);
    EXPECT_NEAR(typed, 0.375, 1e-6);
}

} // namespace
} // namespace moduletest
