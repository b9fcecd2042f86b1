/*
 * Checks how controls turn text and integers into control values and back. The parameterised
 * suites run tables through the discrete and continuous classes; the other tests cover rounding,
 * defaults, on/off texts and the choice of names. Continuous controls are tested through a small
 * subclass that records what reaches the mapping.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "CPluginControl_Continuous.h"
#include "CPluginControl_Discrete.h"
#include "CPluginControl_OnOff.h"
#include "dae_types.h"

namespace {
// Both ends belong to the range.
struct Range {
    int32_t min;
    int32_t max;
};

class DaeDiscreteRoundTrip : public ::testing::TestWithParam<Range> {};

// Each integer must come back unchanged from its control value, and the ends of the range must
// land exactly on INT32_MIN and INT32_MAX.
TEST_P(DaeDiscreteRoundTrip, EveryIntegerSurvivesAndEndsMapToValueEnds)
{
    const Range r = GetParam();
    CPluginControl_Discrete control(2, "D", r.min, r.max, r.min, true);
    // ASSERT stops at the first integer that fails instead of reporting thousands.
    for (int64_t k = r.min; k <= r.max; ++k)
        ASSERT_EQ(k, control.ConvertControlValueToInt(control.ConvertIntToControlValue(int32_t(k)))) << k;
    EXPECT_EQ(INT32_MIN, control.ConvertIntToControlValue(r.min));
    EXPECT_EQ(INT32_MAX, control.ConvertIntToControlValue(r.max));
    EXPECT_EQ(r.min, control.ConvertControlValueToInt(INT32_MIN));
    EXPECT_EQ(r.max, control.ConvertControlValueToInt(INT32_MAX));
    // Integers outside the range clamp to its ends.
    EXPECT_EQ(INT32_MIN, control.ConvertIntToControlValue(r.min - 1));
    EXPECT_EQ(INT32_MAX, control.ConvertIntToControlValue(r.max + 1));
    EXPECT_EQ(r.max - r.min + 1, control.GetNumSteps());
}

// Covers a range of two integers, ranges across and away from zero, and one of 200001 integers,
// where neighbours are about 21475 values apart.
INSTANTIATE_TEST_SUITE_P(Ranges, DaeDiscreteRoundTrip,
                         ::testing::Values(Range{0, 1}, Range{0, 3}, Range{-5, 5}, Range{0, 1000}, Range{7, 9},
                                           Range{-100000, 100000}));

struct DiscreteValueCase {
    int32_t value;
    int32_t integer;
};

TEST(DaeDiscreteMapping, ValuesRoundToTheNearestInteger)
{
    // 0..3: t = (v + 2^31) / (2^32 - 1), integer = floor(3t + 0.5).
    const DiscreteValueCase cases[] = {
        {INT32_MIN, 0}, {-1431655766, 0}, {-1431655765, 1}, {-1, 1},
        {0, 2},         {1431655764, 2},  {1431655765, 3},  {INT32_MAX, 3},
    };
    CPluginControl_Discrete control(2, "D", 0, 3, 0, true);
    for (const DiscreteValueCase& c : cases)
        EXPECT_EQ(c.integer, control.ConvertControlValueToInt(c.value)) << c.value;
    // The integer-to-value side truncates: 1 of 0..3 is (2^32 - 1) / 3 - 2^31.
    EXPECT_EQ(-715827883, control.ConvertIntToControlValue(1));
}

// The constructor has to set both the current and the default value; for 2 of 0..3 that is
// 2863311530 - 2147483648 = 715827882.
TEST(DaeDiscreteControl, StartsAtItsDefaultInteger)
{
    CPluginControl_Discrete control(2, "D", 0, 3, 2, true);
    EXPECT_EQ(control.ConvertIntToControlValue(2), control.GetValue());
    EXPECT_EQ(control.ConvertIntToControlValue(2), control.GetDefaultValue());
}

// The real is not compared when the result is an error.
struct TypedCase {
    const char* text;
    int32_t result;
    double real;  // what the control's mapping received
};

// Records the real that typed entry hands to the mapping.
class RecordingContinuous : public CPluginControl_Continuous {
public:
    RecordingContinuous() : CPluginControl_Continuous(2, "C", 0.0, 1.0, 0.0, true, "Hz") {}
    int32_t GetNumSteps() const override { return 1000; }
    // The fixed answer 7 lets a test tell that the value came from the mapping and not from the
    // text.
    int32_t ConvertRealToControlValue(double real) const override
    {
        lastReal = real;
        return 7;
    }
    double ConvertControlValueToReal(int32_t value) const override { return value / 100.0; }
    // Mutable because the mapping is const. The starting -1.0 shows that the mapping has not been
    // called.
    mutable double lastReal = -1.0;
};

class DaeContinuousTypedEntry : public ::testing::TestWithParam<TypedCase> {};

TEST_P(DaeContinuousTypedEntry, ReadsNumberAndPrefixThroughTheMapping)
{
    const TypedCase& c = GetParam();
    RecordingContinuous control;
    // A marker the mapping does not return, so a write on failure would show.
    int32_t value = -99;
    EXPECT_EQ(c.result, control.ConvertStringToValue(c.text, &value));
    if (c.result == kDAENoError) {
        EXPECT_EQ(7, value);
        EXPECT_DOUBLE_EQ(c.real, control.lastReal);
    } else {
        EXPECT_EQ(-99, value);
        EXPECT_EQ(-1.0, control.lastReal);
    }
}

// "1E" has no exponent digits, so strtod stops after the 1 and E counts as a prefix, while "1e3"
// is an ordinary exponent. "5q" and "5 kk" leave text that is neither prefix nor unit.
INSTANTIATE_TEST_SUITE_P(
    Texts, DaeContinuousTypedEntry,
    ::testing::Values(TypedCase{"0.25", kDAENoError, 0.25}, TypedCase{"2k", kDAENoError, 2e3},
                      TypedCase{"1.5M", kDAENoError, 1.5e6}, TypedCase{"3G", kDAENoError, 3e9},
                      TypedCase{"1T", kDAENoError, 1e12}, TypedCase{"2P", kDAENoError, 2e15},
                      TypedCase{"1E", kDAENoError, 1e18}, TypedCase{"-4 k", kDAENoError, -4e3},
                      TypedCase{"5 kHz", kDAENoError, 5e3}, TypedCase{"5 Hz", kDAENoError, 5.0},
                      TypedCase{"1e3", kDAENoError, 1e3}, TypedCase{"", kDAEBadParameter, 0.0},
                      TypedCase{"abc", kDAEBadParameter, 0.0}, TypedCase{"5q", kDAEBadParameter, 0.0},
                      TypedCase{"5 kk", kDAEBadParameter, 0.0}));

TEST(DaeContinuousControl, DefaultIsKeptAsARealThroughTheMapping)
{
    RecordingContinuous control;
    // The mapping makes 25 / 100 = 0.25 of this, and GetDefaultValue must hand the same real back
    // to it.
    control.SetDefaultValue(25);
    EXPECT_DOUBLE_EQ(0.25, control.GetDefaultReal());
    control.GetDefaultValue();
    EXPECT_DOUBLE_EQ(0.25, control.lastReal);
}

struct DiscreteTypedCase {
    const char* text;
    int32_t result;
    int32_t integer;
};

class DaeDiscreteTypedEntry : public ::testing::TestWithParam<DiscreteTypedCase> {};

TEST_P(DaeDiscreteTypedEntry, ReadsADecimalIntegerClampedIntoRange)
{
    const DiscreteTypedCase& c = GetParam();
    // The range -2..3 lets the cases clamp at a negative and at a positive end.
    CPluginControl_Discrete control(2, "D", -2, 3, 0, true);
    int32_t value = 12345;
    EXPECT_EQ(c.result, control.ConvertStringToValue(c.text, &value));
    if (c.result == kDAENoError)
        EXPECT_EQ(control.ConvertIntToControlValue(c.integer), value);
    else
        EXPECT_EQ(12345, value);
}

// The 20-digit number overflows long long; strtoll holds it at the maximum, and it then clamps to
// 3. "1.5" is refused rather than cut to 1.
INSTANTIATE_TEST_SUITE_P(Texts, DaeDiscreteTypedEntry,
                         ::testing::Values(DiscreteTypedCase{"2", kDAENoError, 2},
                                           DiscreteTypedCase{"-2", kDAENoError, -2},
                                           DiscreteTypedCase{"9", kDAENoError, 3},
                                           DiscreteTypedCase{"-40", kDAENoError, -2},
                                           DiscreteTypedCase{"99999999999999999999", kDAENoError, 3},
                                           DiscreteTypedCase{" 1 ", kDAENoError, 1},
                                           DiscreteTypedCase{"1.5", kDAEBadParameter, 0},
                                           DiscreteTypedCase{"x", kDAEBadParameter, 0},
                                           DiscreteTypedCase{"", kDAEBadParameter, 0}));

// Values 0 and 1 are the neighbours between which the text must change.
TEST(DaeOnOffControl, TextsFollowTheValueSign)
{
    CPluginControl_OnOff standard(1, "Master Bypass\nMstr Byp\nMBYP", false, true);
    CPluginControl_OnOff own(1, "B", true, true, "Yes", "No");
    const struct {
        int32_t value;
        const char* standardText;
        const char* ownText;
    } cases[] = {{INT32_MIN, "Off", "No"}, {0, "Off", "No"}, {1, "On", "Yes"}, {INT32_MAX, "On", "Yes"}};
    for (const auto& c : cases) {
        // Room for seven characters and the closing zero.
        char text[8];
        standard.GetValueString(text, 7, c.value);
        EXPECT_STREQ(c.standardText, text);
        own.GetValueString(text, 7, c.value);
        EXPECT_STREQ(c.ownText, text);
    }
    // A control built as off starts at INT32_MIN, one built as on at INT32_MAX.
    EXPECT_FALSE(standard.GetValue() > 0);
    EXPECT_TRUE(own.GetValue() > 0);
    char cut[8];
    // With room for two characters the text is cut, not refused.
    standard.GetValueString(cut, 2, INT32_MIN);
    EXPECT_STREQ("Of", cut);
}

TEST(DaeControl, NameByLengthAndAutomatableFlag)
{
    CPluginControl_OnOff control(1, "Master Bypass\nMstr Byp\nMBYP", false, true);
    char name[32];
    control.GetNameOfLength(name, 31);
    EXPECT_STREQ("Master Bypass", name);
    // "Mstr Byp" has exactly 8 characters, so a name as long as the limit still fits.
    control.GetNameOfLength(name, 8);
    EXPECT_STREQ("Mstr Byp", name);
    // Neither 13 nor 8 characters fit in 6, which leaves the four of "MBYP".
    control.GetNameOfLength(name, 6);
    EXPECT_STREQ("MBYP", name);
    EXPECT_TRUE(control.IsAutomatable());
    control.SetAutomatable(false);
    EXPECT_FALSE(control.IsAutomatable());
    EXPECT_EQ(1, control.GetControlNumber());
}
}  // namespace
