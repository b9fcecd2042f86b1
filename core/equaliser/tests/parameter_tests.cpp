// What the host learns about the parameters: the record, names, units,
// value texts (also for values other than the current one), properties.
#include "parameter_law.h"
#include "test_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace eqtest {
namespace {

TEST(EqualiserRecord, DescribesAStereoEqualiserWithEditorAndChunks)
{
    // A new host for each test keeps values set by one test out of the next.
    TestHost host;
    const AEffect& e = *host.effect();
    EXPECT_EQ(e.magic, kEffectMagic);
    EXPECT_EQ(e.uniqueID, vstFourCC('Z', 'z', 'T', 'V'));
    EXPECT_EQ(e.flags, effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks);
    EXPECT_EQ(e.numInputs, 2);
    EXPECT_EQ(e.numOutputs, 2);
    // ParamCount follows the last real index in the enum, so it equals the number of parameters,
    // 25. An added or removed parameter must change both the enum and the record.
    EXPECT_EQ(e.numParams, ParamCount);
    EXPECT_EQ(e.numPrograms, 8);
    EXPECT_EQ(e.initialDelay, 0);
    EXPECT_NE(e.dispatcher, nullptr);
    EXPECT_NE(e.processReplacing, nullptr);
    EXPECT_NE(e.setParameter, nullptr);
    EXPECT_NE(e.getParameter, nullptr);
}

TEST(EqualiserRecord, NamesTheEffectAndItsMaker)
{
    TestHost host;
    struct Case
    {
        VstInt32 opcode;
        const char* text;
    };
    for (const Case& c : {Case{effGetEffectName, "ZRV Tarvine2"}, Case{effGetVendorString, "ZRVtonecraft"},
                          Case{effGetProductString, "ZRV Tarvine2"}}) {
        // The buffer starts as an empty string, so an opcode that writes nothing fails the
        // comparison instead of reading stray memory.
        char text[64] = {};
        host.dispatch(c.opcode, 0, 0, text);
        EXPECT_STREQ(text, c.text) << "opcode " << c.opcode;
    }
}

TEST(EqualiserRecord, UnknownOpcodesAnswerZero)
{
    TestHost host;
    // A real buffer goes along with each opcode, so one that does write a text has somewhere to
    // put it and the test still reports by the returned value.
    char buffer[256] = {};
    for (VstInt32 opcode : {9, 16, 20, 25, 33, 51, 58, 70, 1000, -1})
        EXPECT_EQ(host.dispatch(opcode, 0, 0, buffer), 0) << "opcode " << opcode;
}

struct NameCase
{
    int index;
    const char* name;
    const char* label;
};

TEST(EqualiserParameters, NamesAndUnits)
{
    TestHost host;
    // A sample from each kind of band, with its unit. Q and the switches have no unit, and their
    // label must be empty rather than absent.
    const NameCase cases[] = {
        {LowCutFreq, "Low Cut Freq", "Hz"},     {LowCutSlope, "Low Cut Slope", "dB/oct"},
        {LowCutOn, "Low Cut On", ""},            {LowShelfGain, "Low Shelf Gain", "dB"},
        {Peak2Freq, "Peak 2 Freq", "Hz"},        {Peak2Gain, "Peak 2 Gain", "dB"},
        {Peak3Q, "Peak 3 Q", ""},                {HighShelfFreq, "High Shelf Freq", "Hz"},
        {HighCutSlope, "High Cut Slope", "dB/oct"}, {OutputGain, "Output Gain", "dB"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(host.parameterName(c.index), c.name);
        EXPECT_EQ(host.parameterLabel(c.index), c.label) << c.name;
    }
}

TEST(EqualiserParameters, EveryNameIsDistinctAutomatableAndFitsItsBuffer)
{
    TestHost host;
    std::set<std::string> names;
    for (int i = 0; i < ParamCount; ++i) {
        const std::string name = host.parameterName(i);
        EXPECT_FALSE(name.empty());
        // 31 characters and the closing zero make 32 bytes; the 15 allowed for a label below make
        // 16 in the same way.
        EXPECT_LE(name.size(), 31u) << name;
        EXPECT_NE(name[0], '-') << "a leading minus hides a parameter from automation";
        EXPECT_NE(name[0], '~');
        EXPECT_LE(host.parameterLabel(i).size(), 15u) << name;
        EXPECT_EQ(host.dispatch(effCanBeAutomated, i), 1) << name;
        names.insert(name);
    }
    // The set drops repeats, so its size reaches ParamCount only if no two parameters share a
    // name.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(ParamCount));
}

TEST(EqualiserParameters, IndicesOutsideTheTableGiveNothing)
{
    TestHost host;
    // The indices just outside both ends catch a bound that is off by one; 1000 lies well past the
    // table.
    for (int index : {-1, static_cast<int>(ParamCount), 1000}) {
        EXPECT_EQ(host.parameterName(index), "");
        EXPECT_EQ(host.parameterLabel(index), "");
        EXPECT_EQ(host.parameterText(index), "");
        EXPECT_EQ(host.getParameter(index), 0.0f);
        EXPECT_EQ(host.dispatch(effCanBeAutomated, index), 0);
        // The zero returned here is the refusal; for a valid index the same opcode must answer 1,
        // as PropertiesGiveStepsAndUnits checks.
        VstParameterProperties p{};
        EXPECT_EQ(host.dispatch(effGetParameterProperties, index, 0, &p), 0);
        host.setParameter(index, 0.5f); // ignored, no crash
    }
}

struct ValueCase
{
    int index;
    float value;
    const char* text;
};

// GoogleTest finds this overload by argument type and uses it to describe a failing case; without
// it the struct would be shown as raw bytes.
void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << "parameter " << c.index << " at " << c.value;
}

class EqualiserValueTextTest : public testing::TestWithParam<ValueCase>
{
};

TEST_P(EqualiserValueTextTest, ShowsTheValue)
{
    TestHost host;
    // The value goes in normalised and comes back as text, so one case covers both the law and the
    // format. A gain of -3.5 dB is sent as (-3.5 + 18) / 36, about 0.403, and must read "-3.5".
    host.setParameter(GetParam().index, GetParam().value);
    EXPECT_EQ(host.parameterText(GetParam().index), GetParam().text);
}

// The frequencies cover each form of the text: one decimal at 55 Hz, none at 250 Hz, two decimals
// at 1.25 k and one at 12.5 k. A gain above zero carries a plus sign, while zero itself has none.
// The slope of 24 dB is sent as (24 / 12 - 1) / 3, about 0.333, which lies inside the second
// quarter of the range and not at its edge.
INSTANTIATE_TEST_SUITE_P(
    EqualiserTexts, EqualiserValueTextTest,
    testing::Values(ValueCase{LowCutFreq, 0.0f, "20.0"}, ValueCase{LowCutFreq, freqValue(55), "55.0"},
                    ValueCase{Peak1Freq, freqValue(250), "250"}, ValueCase{Peak2Freq, freqValue(1000), "1.00 k"},
                    ValueCase{Peak2Freq, freqValue(1250), "1.25 k"}, ValueCase{Peak3Freq, freqValue(12500), "12.5 k"},
                    ValueCase{HighCutFreq, 1.0f, "20.0 k"}, ValueCase{Peak1Gain, 0.5f, "0.0"},
                    ValueCase{Peak1Gain, bandGainValue(-3.5), "-3.5"}, ValueCase{LowShelfGain, 1.0f, "+18.0"},
                    ValueCase{OutputGain, 0.0f, "-24.0"}, ValueCase{Peak2Q, 0.5f, "1.00"},
                    ValueCase{Peak2Q, 0.0f, "0.10"}, ValueCase{Peak2Q, 1.0f, "10.0"},
                    ValueCase{LowCutSlope, 0.0f, "12"}, ValueCase{LowCutSlope, slopeValue(24), "24"},
                    ValueCase{LowCutSlope, slopeValue(36), "36"}, ValueCase{HighCutSlope, 1.0f, "48"},
                    // the middles of the four bands that a stepped host control asks for
                    ValueCase{LowCutSlope, 0.125f, "12"}, ValueCase{LowCutSlope, 0.375f, "24"},
                    ValueCase{LowCutSlope, 0.625f, "36"}, ValueCase{LowCutSlope, 0.875f, "48"},
                    ValueCase{Peak1On, 0.25f, "Off"}, ValueCase{Peak1On, 0.75f, "On"},
                    ValueCase{HighCutOn, 0.0f, "Off"}, ValueCase{HighCutOn, 1.0f, "On"}));

std::vector<float> probeValues()
{
    std::vector<float> values;
    // 201 values in steps of 0.005 with both ends included. The extra ones lie close to the ends,
    // to the thirds that slopeValue produces and to the middle where a switch turns over.
    for (int i = 0; i <= 200; ++i) values.push_back(static_cast<float>(i) / 200.0f);
    for (float v : {0.0001f, 0.3333333f, 0.6666667f, 0.4999f, 0.5001f, 0.9999f}) values.push_back(v);
    return values;
}

TEST(EqualiserParameters, TextForAGivenValueIsTheTextShownAtThatValue)
{
    // Only the setter's values move. The requester keeps its own, so a text made from the current
    // value instead of the one asked about would differ from the setter's.
    TestHost requester, setter;
    for (int i = 0; i < ParamCount; ++i) {
        const float current = requester.getParameter(i);
        for (float v : probeValues()) {
            setter.setParameter(i, v);
            // An ASSERT stops at the first mismatch, since a wrong format would otherwise report
            // up to 207 failures for each parameter.
            ASSERT_EQ(requester.textForValue(i, v), setter.parameterText(i)) << "parameter " << i << " at " << v;
        }
        EXPECT_EQ(requester.getParameter(i), current) << "asking for a text changes no value";
    }
}

TEST(EqualiserParameters, TextForAValueOutsideTheRangeIsTheTextOfTheNearestEnd)
{
    TestHost host;
    for (int i = 0; i < ParamCount; ++i) {
        EXPECT_EQ(host.textForValue(i, 1.5f), host.textForValue(i, 1.0f));
        EXPECT_EQ(host.textForValue(i, -2.0f), host.textForValue(i, 0.0f));
        // A NaN compares false with both bounds, so it needs a rule of its own: here it reads as
        // the lowest end. When it is set as a value it is ignored instead, see
        // ValuesFromTheHostAreKeptInRange.
        EXPECT_EQ(host.textForValue(i, std::nanf("")), host.textForValue(i, 0.0f));
    }
}

TEST(EqualiserParameters, EveryTextFitsTheSmallestTextBuffer)
{
    // Hosts may hand 8 bytes (the classic size) or 36; nothing is written
    // past the text's zero, and the zero is within the first 8 bytes.
    TestHost host;
    for (int i = 0; i < ParamCount; ++i) {
        for (float v : probeValues()) {
            unsigned char buffer[36];
            // The fill byte marks what has not been touched, so a write past the text shows up in
            // the check at the end of the loop.
            std::memset(buffer, 0xAA, sizeof buffer);
            // The request travels in the same buffer as the answer: the tag and the value are laid
            // in first, and the effect writes its text over them.
            std::memcpy(buffer, kValueDisplayTag, kValueDisplayTagSize);
            std::memcpy(buffer + kValueDisplayValueOffset, &v, sizeof v);
            buffer[8] = 0;
            host.dispatch(effGetParamDisplay, i, 0, buffer);
            // The search covers bytes 0 to 7 only, so the zero placed in byte 8 above cannot stand
            // in for the one the text must bring. The next loop starts at byte 9 because byte 8 no
            // longer holds the fill.
            const void* zero = std::memchr(buffer, 0, 8);
            ASSERT_NE(zero, nullptr) << "parameter " << i << " at " << v;
            for (std::size_t b = 9; b < sizeof buffer; ++b) ASSERT_EQ(buffer[b], 0xAA);
        }
    }
}

// Reads a text like "1.25 k" or "-3.5" as a number.
double numberOf(const std::string& text)
{
    char* end = nullptr;
    // strtod stops at the first character that is no part of a number and leaves end there. For
    // "1.25 k" it gives 1.25 with " k" remaining, so the result is 1250; "-3.5" leaves nothing and
    // stays as it is.
    double value = std::strtod(text.c_str(), &end);
    if (std::strstr(end, "k") != nullptr) value *= 1000.0;
    return value;
}

struct RangeCase
{
    int index;
    const char* lowest;
    const char* highest;
};

void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << "parameter " << c.index;
}

class EqualiserContinuousTextTest : public testing::TestWithParam<RangeCase>
{
};

TEST_P(EqualiserContinuousTextTest, RisesWithTheValueFromEndToEnd)
{
    // A host that bisects over 0..1 to find the value of a typed number needs
    // texts that never fall as the value rises.
    TestHost host;
    const int index = GetParam().index;
    EXPECT_EQ(host.textForValue(index, 0.0f), GetParam().lowest);
    EXPECT_EQ(host.textForValue(index, 1.0f), GetParam().highest);
    // Lower than any text can give, so the first step passes whatever the parameter's lowest value
    // is.
    double previous = -1e300;
    for (int step = 0; step <= 4000; ++step) {
        const float v = static_cast<float>(step) / 4000.0f;
        const double number = numberOf(host.textForValue(index, v));
        // Equal neighbours are allowed because the text is rounded: the output gain moves 48 /
        // 4000 = 0.012 dB a step, so about eight steps in a row share one decimal. Across the
        // change from Hz to k the number must not drop either, which is why numberOf scales it.
        ASSERT_GE(number, previous) << "at " << v;
        previous = number;
    }
}

INSTANTIATE_TEST_SUITE_P(EqualiserRanges, EqualiserContinuousTextTest,
                         testing::Values(RangeCase{LowCutFreq, "20.0", "20.0 k"}, RangeCase{Peak2Freq, "20.0", "20.0 k"},
                                         RangeCase{HighShelfFreq, "20.0", "20.0 k"},
                                         RangeCase{Peak1Gain, "-18.0", "+18.0"},
                                         RangeCase{HighShelfGain, "-18.0", "+18.0"},
                                         RangeCase{OutputGain, "-24.0", "+24.0"},
                                         RangeCase{Peak3Q, "0.10", "10.0"}));

TEST(EqualiserParameters, ValuesFromTheHostAreKeptInRange)
{
    TestHost host;
    struct Case
    {
        float sent;
        float kept;
    };
    // A value past an end is kept as that end, not refused, so 1.5 must replace the 0.25 before it
    // with 1. The comparison is exact because a value in range must come back unaltered.
    for (const Case& c : {Case{0.25f, 0.25f}, Case{1.5f, 1.0f}, Case{-0.5f, 0.0f}, Case{1.0f, 1.0f}}) {
        host.setParameter(Peak1Gain, c.sent);
        EXPECT_EQ(host.getParameter(Peak1Gain), c.kept) << "sent " << c.sent;
    }
    // A known value is set first, so that ignoring the NaN can be told from turning it into an end
    // of the range.
    host.setParameter(Peak1Gain, 0.3f);
    host.setParameter(Peak1Gain, std::nanf(""));
    EXPECT_EQ(host.getParameter(Peak1Gain), 0.3f) << "a NaN is no value";
}

TEST(EqualiserParameters, PropertiesGiveStepsAndUnits)
{
    TestHost host;
    for (int i = 0; i < ParamCount; ++i) {
        VstParameterProperties p;
        // The struct is filled with a pattern, not zeros, so a field or flag the effect forgets to
        // write holds an unlikely value and fails the checks below.
        std::memset(&p, 0x5A, sizeof p);
        ASSERT_EQ(host.dispatch(effGetParameterProperties, i, 0, &p), 1);
        // strnlen bounds the read to the array in case the label has no closing zero.
        EXPECT_EQ(std::string(p.label, strnlen(p.label, sizeof p.label)), host.parameterLabel(i));
        const bool stepped = i == LowCutSlope || i == HighCutSlope || i == LowCutOn || i == LowShelfOn || i == Peak1On
                             || i == Peak2On || i == Peak3On || i == HighShelfOn || i == HighCutOn;
        if (stepped) {
            EXPECT_TRUE(p.flags & kVstParameterUsesIntStep) << i;
            EXPECT_FALSE(p.flags & kVstParameterUsesFloatStep) << i;
            EXPECT_EQ(p.minInteger, 0);
            // The integers count steps from 0: four slopes give 0 to 3, a switch 0 to 1.
            EXPECT_EQ(p.maxInteger, (i == LowCutSlope || i == HighCutSlope) ? 3 : 1) << i;
        } else {
            EXPECT_TRUE(p.flags & kVstParameterUsesFloatStep) << i;
            EXPECT_FALSE(p.flags & kVstParameterUsesIntStep) << i;
            EXPECT_FLOAT_EQ(p.stepFloat, 0.01f);
            EXPECT_GT(p.largeStepFloat, p.stepFloat);
            EXPECT_LT(p.smallStepFloat, p.stepFloat);
        }
    }
}

TEST(EqualiserParameters, SteppedValuesLandOnTheStepAHostControlComputes)
{
    // A stepped host control turns the core's value v into the step
    // floor(v * n), at most n - 1, and asks the text of the step's middle.
    TestHost host;
    // One parameter of each stepped kind: the slope with four steps and the switch with two.
    for (int index : {LowCutSlope, HighCutOn}) {
        const int n = index == LowCutSlope ? 4 : 2;
        for (float v : probeValues()) {
            // At v = 1 the product is n itself, one past the last step, hence the limit to n - 1.
            // For a slope at 0.3333333 the product is 1.33, so the step is 1 and its middle 1.5 /
            // 4 = 0.375; both values must read "24".
            const int step = std::min(static_cast<int>(v * static_cast<float>(n)), n - 1);
            const float middle = (static_cast<float>(step) + 0.5f) / static_cast<float>(n);
            EXPECT_EQ(host.textForValue(index, v), host.textForValue(index, middle)) << "at " << v;
        }
    }
}

} // namespace
} // namespace eqtest
