// The host controls against a scripted core host: mappings, step counts,
// starting values, value texts and automation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "CPluginControl_ContinuousVST.h"
#include "CPluginControl_DiscreteVST.h"
#include "CPluginWrapperInterface.h"
#include "ControlValueMapping.h"

namespace {

// Answers the controls' questions for one parameter and records the value
// requests they make.
class ScriptedWrapper : public CPluginWrapperInterface {
public:
    // The core value given for whatever parameter index is asked, so a test sets it before it
    // builds the control that starts from it.
    float value = 0.0f;
    VstParameterProperties properties{};
    bool automatable = true;
    std::string display = "1.00";
    std::string label = "dB";
    // False: the request comes back as the control made it, as from a core
    // that does not know it (the wrapper still zeroes byte 8).
    bool answers = true;
    // This list and the next grow together, one entry for each display request.
    std::vector<float> requestedValues;
    std::vector<std::int32_t> requestedIndices;

    float GetParameter(std::int32_t) override { return value; }
    void GetParamDisplayFor(std::int32_t index, char* request) override
    {
        // A request is the four tag characters followed by the raw bytes of the float asked about,
        // in the same buffer that takes the answer. The float is copied out with memcpy because
        // the buffer is plain characters, with no alignment promised.
        EXPECT_EQ(std::memcmp(request, "1EAD", 4), 0);
        float asked = 0.0f;
        std::memcpy(&asked, request + 4, sizeof asked);
        requestedValues.push_back(asked);
        requestedIndices.push_back(index);
        // An answer overwrites the tag from its first byte on. Without one the tag stays in place,
        // and the control then shows the number itself.
        if (answers)
            std::strcpy(request, display.c_str());
        else
            request[kValueDisplayRequestSize - 1] = '\0';
    }
    void GetParamLabel(std::int32_t, char* text) override { std::strcpy(text, label.c_str()); }
    void GetParamProperties(std::int32_t, VstParameterProperties* out) override { *out = properties; }
    bool CanBeAutomated(std::int32_t) override { return automatable; }

    // The rest of the interface gives fixed answers or does nothing, and no test here scripts it.
    void SetCallback(CPluginWrapperCallback*) override {}
    void LoadCore(const char*) override {}
    void UnloadCore() override {}
    void GetEditorSize(std::int32_t*, std::int32_t*) override {}
    void OpenEditor(HWND) override {}
    void CloseEditor() override {}
    void GetChannelCount(std::int32_t*) override {}
    void SetSampleRate(float) override {}
    void SetBlockSize(std::int32_t) override {}
    std::int32_t GetBlockSize() override { return 0; }
    std::int32_t GetNumParams() override { return 1; }
    void SetParameter(std::int32_t, float) override {}
    void GetParamName(std::int32_t, char*) override {}
    void GetParamDisplay(std::int32_t, char*) override {}
    void Resume() override {}
    void Suspend() override {}
    void QueueMidiEvent(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    bool ProcessCore(float**, float**, std::int32_t) override { return false; }
    void GetChunkSize(std::int32_t*) override {}
    void GetChunk(void*) override {}
    void SetChunk(const void*, std::int32_t) override {}
    void Idle() override {}
    void MouseDown(std::int32_t, std::int32_t) override {}
    void Redraw() override {}
    bool IsSynth() override { return false; }
    std::int32_t GetLatency() override { return 0; }
    std::int32_t GetChunkWithin(void*, std::int32_t) override { return 0; }
};

// Core parameters begin at this control number, so a control asks the core about its own number
// less 2.
constexpr std::int32_t kFirstCoreControl = 2;

TEST(ControlValueMapping, CoreValuesSpanTheWholeControlRange)
{
    struct Case {
        double core;
        std::int32_t control;
    };
    // The range 0 to 1 is stretched over 4294967295 steps from INT32_MIN and rounded. For 0.25
    // that is 1073741823.75 - 2147483648 = -1073741824.25, so -1073741824. Values outside the
    // range are held at its ends, and NaN goes to the lowest.
    const Case cases[] = {
        {0.0, INT32_MIN}, {0.5, 0}, {1.0, INT32_MAX}, {-0.5, INT32_MIN}, {7.0, INT32_MAX},
        {std::numeric_limits<double>::quiet_NaN(), INT32_MIN}, {0.25, -1073741824},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.core);
        EXPECT_EQ(rtas::CoreValueToControlValue(c.core), c.control);
    }
}

TEST(ControlValueMapping, ControlValuesMapBackOntoZeroToOne)
{
    struct Case {
        std::int32_t control;
        double core;
    };
    // There is no control value for exactly one half: 0 maps to 2147483648 / 4294967295, a little
    // above it. In double precision the way from 0.5 to 0 and back is therefore not exact.
    const Case cases[] = {{INT32_MIN, 0.0}, {0, 0.50000000011641532}, {INT32_MAX, 1.0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(rtas::ControlValueToCoreValue(c.control), c.core) << c.control;
}

TEST(ContinuousControl, StartsAtTheCoreValue)
{
    const float values[] = {0.0f, 0.5f, 1.0f};
    for (float v : values) {
        ScriptedWrapper wrapper;
        wrapper.value = v;
        CPluginControl_ContinuousVST control(kFirstCoreControl, "0: Gain\nGain\nGai\n", &wrapper);
        // The current value and the default both come from the value the core holds while the
        // control is built.
        const std::int32_t expected = rtas::CoreValueToControlValue(v);
        EXPECT_EQ(control.GetValue(), expected) << v;
        EXPECT_EQ(control.GetDefaultValue(), expected) << v;
    }
}

TEST(ContinuousControl, StepCountIsTheTruncatedReciprocalOfTheFloatStep)
{
    struct Case {
        std::int32_t flags;
        float stepFloat;
        std::int32_t steps;
    };
    // The stored float decides the count. 0.1f lies slightly above 0.1, so its reciprocal is about
    // 9.99999985 and is cut to 9, while 0.01f lies slightly below 0.01 and gives 100. The step
    // counts only with the float step flag set, and the reciprocal of 1e-12 would not fit into 32
    // bits.
    const Case cases[] = {
        {0, 0.1f, 1000},
        {kVstParameterUsesIntStep, 0.1f, 1000},
        {kVstParameterUsesFloatStep, 0.1f, 9},
        {kVstParameterUsesFloatStep, 0.01f, 100},
        {kVstParameterUsesFloatStep, 0.25f, 4},
        {kVstParameterUsesFloatStep, 0.2f, 4},
        {kVstParameterUsesFloatStep, 0.05f, 19},
        // No meaningful count: the default stands.
        {kVstParameterUsesFloatStep, 0.0f, 1000},
        {kVstParameterUsesFloatStep, -0.5f, 1000},
        {kVstParameterUsesFloatStep, 1e-12f, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stepFloat);
        ScriptedWrapper wrapper;
        wrapper.properties.flags = c.flags;
        wrapper.properties.stepFloat = c.stepFloat;
        CPluginControl_ContinuousVST control(kFirstCoreControl, "n", &wrapper);
        EXPECT_EQ(control.GetNumSteps(), c.steps);
    }
}

TEST(ContinuousControl, ValueTextAsksTheCoreForTheMappedValue)
{
    struct Case {
        std::int32_t control;
        float asked;
    };
    // Control value 0 maps to slightly more than one half, but the request carries a float, and
    // the nearest float is exactly 0.5.
    const Case cases[] = {{INT32_MIN, 0.0f}, {INT32_MAX, 1.0f}, {0, 0.5f}};
    ScriptedWrapper wrapper;
    CPluginControl_ContinuousVST control(5, "n", &wrapper);
    for (const Case& c : cases) {
        wrapper.requestedValues.clear();
        // The length handed to GetValueString leaves out the terminator, so 31 characters need
        // room for 32.
        char text[32];
        control.GetValueString(text, 31, c.control);
        ASSERT_EQ(wrapper.requestedValues.size(), 1u);
        EXPECT_EQ(wrapper.requestedValues[0], c.asked);
        // Control 5 asks about core parameter 3, which is 5 - 2.
        EXPECT_EQ(wrapper.requestedIndices[0], 3);
    }
}

// One value text: the parts the core gives, the length allowed without the terminator, and the
// result after cutting.
struct TextCase {
    std::string display;
    std::string label;
    std::int32_t maxLength;
    std::string text;
    // False: the core leaves the request unanswered; the value then shows
    // as a number, which differs between the kinds for control value 0.
    bool answers = true;
    // Defaults to the text of the continuous control. It has to be declared after text, since
    // members are initialised in the order of their declaration.
    std::string discreteText = text;
};

TEST(ValueText, JoinsDisplayOrPlainNumberBlankAndLabelThenCuts)
{
    // The blank stays even when the label is empty, and the cut comes after joining. The longest
    // parts make 35 + 1 + 15 = 51 characters. For the discrete control, value 0 falls into step 2
    // of four, whose middle is 2.5 / 4 = 0.625, and a length of 4 cuts that to 0.62 without
    // rounding.
    const TextCase cases[] = {
        {"12.5", "dB", 31, "12.5 dB"},
        {"12.5", "", 31, "12.5 "},
        {"12.5", "dB", 4, "12.5"},
        {"12.5", "dB", 6, "12.5 d"},
        {"12.5", "dB", 0, ""},
        // The longest texts the core may give still join without overflow.
        {std::string(35, 'a'), std::string(15, 'b'), 60, std::string(35, 'a') + " " + std::string(15, 'b')},
        {std::string(35, 'a'), std::string(15, 'b'), 31, std::string(31, 'a')},
        // Control value 0: the core value 0.5, and the middle of step 2 of 0..3.
        {"", "dB", 31, "0.500 dB", false, "0.625 dB"},
        {"", "", 31, "0.500 ", false, "0.625 "},
        {"", "Hz", 4, "0.50", false, "0.62"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.display + "|" + c.label + "|" + std::to_string(c.maxLength));
        ScriptedWrapper wrapper;
        wrapper.display = c.display;
        wrapper.label = c.label;
        wrapper.answers = c.answers;
        CPluginControl_ContinuousVST continuous(kFirstCoreControl, "n", &wrapper);
        CPluginControl_DiscreteVST discrete(kFirstCoreControl, "n", &wrapper, 0, 3);
        // The buffer has room for exactly maxLength characters and the terminator. The filler is
        // not zero, so a terminator that was not written cannot go unnoticed.
        std::vector<char> text(static_cast<std::size_t>(c.maxLength) + 1, '#');
        continuous.GetValueString(text.data(), c.maxLength, 0);
        EXPECT_EQ(std::string(text.data()), c.text);
        // Filled again, so that the text of the continuous control cannot pass for one of the
        // discrete control.
        std::fill(text.begin(), text.end(), '#');
        discrete.GetValueString(text.data(), c.maxLength, 0);
        EXPECT_EQ(std::string(text.data()), c.discreteText);
    }
}

TEST(ValueText, ATextOfTheCoresThatOnlyResemblesTheTagIsShownAsItIs)
{
    ScriptedWrapper wrapper;
    // The answer shares three characters with the tag and then ends. It must not be mistaken for
    // an unanswered request, which still has the fourth.
    wrapper.display = "1EA";
    CPluginControl_ContinuousVST control(kFirstCoreControl, "n", &wrapper);
    char text[32];
    control.GetValueString(text, 31, 0);
    EXPECT_STREQ(text, "1EA dB");
}

TEST(ValueText, WithoutAWrapperTheDestinationStaysUntouched)
{
    // Both kinds accept a null wrapper. With no core to ask, the text call writes nothing, not
    // even a terminator, and the step count stays at its default of 1000.
    CPluginControl_ContinuousVST continuous(kFirstCoreControl, "n", nullptr);
    CPluginControl_DiscreteVST discrete(kFirstCoreControl, "n", nullptr, 0, 3);
    char text[8] = "keep";
    continuous.GetValueString(text, 7, 0);
    EXPECT_STREQ(text, "keep");
    discrete.GetValueString(text, 7, 0);
    EXPECT_STREQ(text, "keep");
    EXPECT_EQ(continuous.GetNumSteps(), 1000);
}

TEST(DiscreteControl, StartsAtTheStepOfTheCoreValue)
{
    struct Case {
        float value;
        std::int32_t integer;
    };
    // Four steps share the range 0 to 1 equally, so 0.3 lies in the second quarter and gives 1. A
    // boundary such as 0.5 belongs to the step above it, except 1.0, which stays in step 3.
    const Case cases[] = {{0.0f, 0}, {0.3f, 1}, {0.5f, 2}, {0.99f, 3}, {1.0f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ScriptedWrapper wrapper;
        wrapper.value = c.value;
        CPluginControl_DiscreteVST control(kFirstCoreControl, "n", &wrapper, 0, 3);
        // Both bounds are included: 0 to 3 makes four steps.
        EXPECT_EQ(control.GetNumSteps(), 4);
        EXPECT_EQ(control.ConvertControlValueToInt(control.GetValue()), c.integer);
        EXPECT_EQ(control.ConvertControlValueToInt(control.GetDefaultValue()), c.integer);
    }
}

TEST(DiscreteControl, ValueTextAsksForTheMiddleOfEachStep)
{
    ScriptedWrapper wrapper;
    CPluginControl_DiscreteVST control(kFirstCoreControl, "n", &wrapper, 0, 3);
    // The middle of step k is (k + 0.5) / 4, so step 1 asks for 0.375. These values are exact as
    // floats, which allows the plain comparison.
    const float middles[] = {0.125f, 0.375f, 0.625f, 0.875f};
    for (std::int32_t k = 0; k < 4; ++k) {
        wrapper.requestedValues.clear();
        char text[32];
        control.GetValueString(text, 31, control.ConvertIntToControlValue(k));
        ASSERT_EQ(wrapper.requestedValues.size(), 1u);
        EXPECT_EQ(wrapper.requestedValues[0], middles[k]) << k;
    }
}

TEST(Automation, FollowsTheCoresAnswerForBothKinds)
{
    // Both answers are tried, so a control that ignored the core and gave a constant would fail
    // one round.
    const bool answers[] = {true, false};
    for (bool automatable : answers) {
        ScriptedWrapper wrapper;
        wrapper.automatable = automatable;
        CPluginControl_ContinuousVST continuous(kFirstCoreControl, "n", &wrapper);
        CPluginControl_DiscreteVST discrete(kFirstCoreControl, "n", &wrapper, 0, 1);
        EXPECT_EQ(continuous.IsAutomatable(), automatable);
        EXPECT_EQ(discrete.IsAutomatable(), automatable);
    }
}

} // namespace
