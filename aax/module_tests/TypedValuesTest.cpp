// Texts typed for the equaliser's parameters: a typed value lands in the
// middle of the values whose text is the one typed, so a round number lands
// on that number where the equaliser's text rounds to its nearest, and the
// text a control shows, typed back, gives a value that shows it again.
#include "ModuleTestSupport.h"

#include <cmath>

namespace moduletest {
namespace {

// The equaliser's laws: gains linear over +-18 dB (the output gain over
// +-24 dB), frequencies logarithmic from 20 Hz to 20 kHz.
double bandGain(double decibels) { return (decibels + 18.0) / 36.0; }
double frequency(double hertz) { return std::log(hertz / 20.0) / std::log(1000.0); }

// Parameter identifiers of the equaliser.
constexpr const char* kPeak1Freq = "6";
constexpr const char* kPeak1Gain = "7";
constexpr const char* kPeak1Q = "8";
constexpr const char* kHighShelfGain = "19";
constexpr const char* kOutputGain = "24";

class TypedValuesTest : public ModuleTest
{
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        module = std::make_unique<LoadedModule>(Core::Equaliser);
        ASSERT_TRUE(module->ok()) << module->error();
        instance = module->instance(2);
        ASSERT_TRUE(instance);
    }

    AAX_Result typed(const char* id, const char* text, double* value)
    {
        return instance->parameters()->GetParameterValueFromString(id, value, text);
    }

    std::string shown(const char* id, double value)
    {
        std::string text;
        EXPECT_EQ(instance->stringFromValue(id, value, 0, &text), AAX_SUCCESS);
        return text;
    }

    std::unique_ptr<LoadedModule> module;
    std::unique_ptr<aaxhost::HostedInstance> instance;
};

TEST_F(TypedValuesTest, RoundNumbersLandOnThemselves)
{
    struct Case
    {
        const char* id;
        const char* text;
        double value;
    };
    const Case cases[] = {
        {kPeak1Gain, "0", 0.5},
        {kPeak1Gain, "0 dB", 0.5},
        {kPeak1Gain, "-6", bandGain(-6.0)},
        {kHighShelfGain, "+12.5dB", bandGain(12.5)},
        {kOutputGain, "-3", (-3.0 + 24.0) / 48.0},
        {kPeak1Freq, "2000", frequency(2000.0)},
        {kPeak1Freq, "2k", frequency(2000.0)},
        {kPeak1Freq, "1.25 kHz", frequency(1250.0)},
        {kPeak1Freq, "500Hz", frequency(500.0)},
        {kPeak1Freq, "50", frequency(50.0)},
        // The ends and beyond them.
        {kPeak1Gain, "-18", 0.0},
        {kPeak1Gain, "40", 1.0},
        {kPeak1Freq, "20000", 1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.id) + " \"" + c.text + "\"");
        double value = -1.0;
        ASSERT_EQ(typed(c.id, c.text, &value), AAX_SUCCESS);
        EXPECT_NEAR(value, c.value, 1e-5);
    }
}

// The equaliser shows 999.5 to 1000 Hz as "1000" and from 1000 Hz on as
// "1.00 k": each text lands among the values that show it.
TEST_F(TypedValuesTest, EachTextOfOneNumberLandsAmongItsOwnValues)
{
    for (const char* text : {"1000", "1.00 k", "100", "100.0"})
    {
        SCOPED_TRACE(text);
        double value = -1.0;
        ASSERT_EQ(typed(kPeak1Freq, text, &value), AAX_SUCCESS);
        EXPECT_EQ(shown(kPeak1Freq, value), std::string(text) + "Hz");
    }
}

TEST_F(TypedValuesTest, TheTextAControlShowsGivesAValueThatShowsIt)
{
    constexpr int kValues = 200;
    for (const char* id : {kPeak1Freq, kPeak1Gain, kPeak1Q, kOutputGain})
        for (int i = 0; i <= kValues; ++i)
        {
            const double value = static_cast<double>(i) / kValues;
            const std::string text = shown(id, value);
            double back = -1.0;
            ASSERT_EQ(typed(id, text.c_str(), &back), AAX_SUCCESS) << id << " \"" << text << "\"";
            ASSERT_EQ(shown(id, back), text) << id << " at " << value;
        }
}

TEST_F(TypedValuesTest, TextsThatAreNoValueAreRefused)
{
    for (const char* text : {"loud", "", "3 louder", "inf"})
    {
        SCOPED_TRACE(text);
        double value = -1.0;
        EXPECT_EQ(typed(kPeak1Gain, text, &value), AAX_ERROR_INVALID_STRING_CONVERSION);
        EXPECT_EQ(value, -1.0);
    }
}

} // namespace
} // namespace moduletest
