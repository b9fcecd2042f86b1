// No C++ exception crosses from the module into the host: with every
// allocation failing, each host call that needs memory answers an error
// result, and once memory is there again the instance works as before.
#include "ArmedAllocations.h"
#include "ModuleTestSupport.h"

#include <array>
#include <cstring>

namespace moduletest {
namespace {

using tolvartesting::FailingAllocations;

constexpr int kFrames = 64;
constexpr float kGain = 2.0f;
constexpr const char* kLongUnit = " decibels of gain";
constexpr const char* kTypedWithUnit = "0.5 decibels of gain";

// A host text of fixed room, so that filling it allocates nothing.
class FixedString : public AAX_IString
{
public:
    const char* Get() const override { return text_; }
    void Set(const char* text) override
    {
        std::strncpy(text_, text != nullptr ? text : "", sizeof text_ - 1);
        text_[sizeof text_ - 1] = '\0';
    }

private:
    char text_[256] = {};
};

enum class Call
{
    StateChunkSize,
    StateChunk,
    ControlsChunkSize,
    RestoreState,
    ValueString,
    ValueFromString,
};

struct BoundaryCase
{
    const char* label;
    Call call;
    bool needsMemory; // the call cannot answer without; the others may
};

void PrintTo(const BoundaryCase& c, std::ostream* os) { *os << c.label; }

class HostBoundaryTest : public ModuleTest, public ::testing::WithParamInterface<BoundaryCase>
{
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        if (!FailingAllocations::available())
            GTEST_SKIP() << "allocations cannot be made to fail in this tree (ArmedAllocations.h says why)";
        probe::nextShape().numParams = 3;
        probe::nextShape().numPrograms = 2;
        // A unit long enough that no text with it fits a string's own room.
        probe::nextShape().parameters = {{"A", kLongUnit, "", 0.1f}, {"B", "", "", 0.2f}, {"C", "", "", 0.3f}};
        probe::nextShape().processGain = kGain;
        module = std::make_unique<LoadedModule>(Core::Probe);
        ASSERT_TRUE(module->ok()) << module->error();
        instance = module->instance(1);
        ASSERT_TRUE(instance);
        ASSERT_TRUE(module->pumpUntil([&] { return instance->context().postedValues().size() >= 3; }));
    }

    // One host call, made with nothing to allocate from; whatever it
    // answers, it must answer.
    AAX_Result callWithoutMemory(Call call, AAX_SPlugInChunk* record)
    {
        AAX_IACFEffectParameters& parameters = *instance->parameters();
        FixedString text;
        std::uint32_t size = 0;
        double value = 0.0;
        const FailingAllocations failing;
        switch (call)
        {
        case Call::StateChunkSize: return parameters.GetChunkSize(kStateChunk, &size);
        case Call::StateChunk: return parameters.GetChunk(kStateChunk, record);
        case Call::ControlsChunkSize: return parameters.GetChunkSize(kControlsChunk, &size);
        case Call::RestoreState: return parameters.SetChunk(kStateChunk, record);
        case Call::ValueString: return parameters.GetParameterValueString("0", &text, 0);
        case Call::ValueFromString: return parameters.GetParameterValueFromString("0", &value, kTypedWithUnit);
        }
        return AAX_SUCCESS;
    }

    std::unique_ptr<LoadedModule> module;
    std::unique_ptr<aaxhost::HostedInstance> instance;
};

TEST_P(HostBoundaryTest, AnAllocationFailureIsAnErrorResultAndTheInstanceWorksOn)
{
    const BoundaryCase& c = GetParam();
    std::vector<std::uint8_t> state;
    ASSERT_EQ(instance->saveChunk(kStateChunk, &state), AAX_SUCCESS);
    std::string text;
    ASSERT_EQ(instance->valueString("0", 0, &text), AAX_SUCCESS);

    // Room for the state in a chunk record, filled for a restore.
    std::vector<std::uint64_t> room((AAX_ChunkRecordSize(state.size()) + 7) / 8, 0);
    auto* record = reinterpret_cast<AAX_SPlugInChunk*>(room.data());
    record->fSize = static_cast<std::int32_t>(state.size());
    std::memcpy(record->fData, state.data(), state.size());

    const AAX_Result result = callWithoutMemory(c.call, record);
    if (c.needsMemory)
    {
        EXPECT_EQ(result, AAX_ERROR_ACF_ERROR);
    }

    // Memory is back: the same state, the same text, a value taken, audio.
    std::vector<std::uint8_t> again;
    ASSERT_EQ(instance->saveChunk(kStateChunk, &again), AAX_SUCCESS);
    EXPECT_EQ(again, state);
    std::string textAgain;
    ASSERT_EQ(instance->valueString("0", 0, &textAgain), AAX_SUCCESS);
    EXPECT_EQ(textAgain, text);
    ASSERT_EQ(instance->setValue("2", 0.9), AAX_SUCCESS);
    EXPECT_FLOAT_EQ(probe::parameterValue(probe::lastInstance(), 2), 0.9f);
    std::array<float, kFrames> in{}, out{}, processed{};
    in.fill(0.25f);
    processed.fill(0.25f * kGain);
    float* inPointer = in.data();
    float* outPointer = out.data();
    instance->process(&inPointer, &outPointer, kFrames);
    EXPECT_EQ(out, processed);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, HostBoundaryTest,
    ::testing::Values(BoundaryCase{"state chunk size", Call::StateChunkSize, true},
                      BoundaryCase{"state chunk", Call::StateChunk, true},
                      BoundaryCase{"controls chunk size", Call::ControlsChunkSize, true},
                      BoundaryCase{"state restore", Call::RestoreState, false},
                      BoundaryCase{"value text", Call::ValueString, true},
                      BoundaryCase{"typed value", Call::ValueFromString, true}));

} // namespace
} // namespace moduletest
