// What a validator checks of controls, state and editor, for each effect
// type: texts and the typed entry, a state that survives being randomised
// over, and the editor opened twice and while audio renders.
#include <atomic>
#include <thread>

#include "CPluginControl.h"
#include "ConformanceChecks.h"
#include "conformance_support.h"

namespace rtasconformance {
namespace {

constexpr int32_t kNameLength = 31;
constexpr int kTextSteps = 10;

class ControlsStateAndEditor : public ::testing::TestWithParam<TypeIndex> {
protected:
    OpenModule module;
};

// The library's typed entry takes a number as the core's value: typing t
// lands on the value that shows what the control value of t shows. Texts
// fit the length asked for and say the same for the same value.
TEST_P(ControlsStateAndEditor, TypedNumbersLandOnTheirValuesAndTextsAreStable)
{
    auto process = module.process(GetParam());
    ASSERT_TRUE(process);
    for (int32_t number = 2; number <= process->NumControls(); ++number)
        for (int step = 0; step <= kTextSteps; ++step) {
            const double value = static_cast<double>(step) / kTextSteps;
            const std::string text = process->ValueText(number, kNameLength, ControlValueAt(value));
            EXPECT_FALSE(text.empty()) << "control " << number;
            EXPECT_LE(text.size(), static_cast<size_t>(kNameLength)) << "control " << number;
            EXPECT_EQ(process->ValueText(number, kNameLength, ControlValueAt(value)), text);
            const CPluginControl* control = process->Control(number);
            if (control->GetControlType() != CPluginControl::kControlTypeContinuous)
                continue;
            int32_t typed = 0;
            ASSERT_EQ(control->ConvertStringToValue(std::to_string(value).c_str(), &typed), kDAENoError);
            EXPECT_EQ(process->ValueText(number, kNameLength, typed), text) << "control " << number << " typed " << value;
        }
}

// Saved, randomised over, restored: the state saves again byte for byte,
// and every control shows what it showed before. (The library's own
// control chunk is no part of the module's state: the controls take the
// core's values back through a float, so their words may move in the last
// bits while they stand for the same values.)
TEST_P(ControlsStateAndEditor, StateSurvivesRandomisationByteForByte)
{
    auto process = module.process(GetParam());
    ASSERT_TRUE(process);
    SetAudibleBands(*process);
    const std::vector<unsigned char> state = process->GetChunk(kStateChunk);
    ASSERT_GT(state.size(), static_cast<size_t>(kFicPlugInChunkHeaderSize));
    std::vector<std::string> texts;
    for (int32_t number = 1; number <= process->NumControls(); ++number)
        texts.push_back(process->ValueText(number, kNameLength, process->ControlValue(number)));

    tolvartesting::ValueSequence values(17);
    for (int32_t number = 2; number <= process->NumControls(); ++number)
        ASSERT_EQ(process->SetControlValue(number, ControlValueAt(values.next())), kDAENoError);
    EXPECT_NE(process->GetChunk(kStateChunk), state) << "the random values did not reach the core";

    ASSERT_EQ(process->SetChunkRecord(kStateChunk, state), kDAENoError);
    process->Idle();
    EXPECT_EQ(process->GetChunk(kStateChunk), state);
    for (int32_t number = 1; number <= process->NumControls(); ++number)
        EXPECT_EQ(process->ValueText(number, kNameLength, process->ControlValue(number)),
                  texts[static_cast<size_t>(number - 1)])
            << "control " << number;
}

TEST_P(ControlsStateAndEditor, EditorOpensTwiceAndWhileAudioRenders)
{
    const TypeIndex type = GetParam();
    auto process = module.process(type);
    ASSERT_TRUE(process);
    for (int time = 0; time < 2; ++time) {
        process->OpenView(640, 480);
        process->Idle();
        process->CloseView();
    }
    std::atomic<bool> stop{false};
    std::string bad;
    std::thread audio([&] {
        const Channels input = InputFor(type, 512);
        while (!stop.load() && bad.empty())
            bad = BadSampleIn(Render(*process, type, input, 128));
    });
    for (int time = 0; time < 2; ++time) {
        process->OpenView(640, 480);
        process->Idle();
        process->CloseView();
    }
    stop.store(true);
    audio.join();
    EXPECT_EQ(bad, "");
}

INSTANTIATE_TEST_SUITE_P(EveryType, ControlsStateAndEditor, ::testing::ValuesIn(kEveryType));

} // namespace
} // namespace rtasconformance
