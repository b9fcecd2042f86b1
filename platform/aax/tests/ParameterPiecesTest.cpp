// The SDK library's parameter pieces: names by length, the unit decorator,
// the two-state taper and display, and a parameter built from them.
#include "AAX_CBinaryDisplayDelegate.h"
#include "AAX_CBinaryTaperDelegate.h"
#include "AAX_CParameter.h"
#include "AAX_CParameterManager.h"
#include "AAX_CUnitDisplayDelegateDecorator.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A display that shows a float with one decimal and reads it back.
class OneDecimal : public AAX_IDisplayDelegate<float>
{
public:
    // The caller owns the copy, which keeps working after the original is gone.
    OneDecimal* Clone() const override { return new OneDecimal(*this); }
    // The maximum length is ignored here, so any length rule seen through the decorator below is
    // the decorator's own.
    bool ValueToString(float value, std::int32_t, AAX_CString* text) const override { return ValueToString(value, text); }
    bool ValueToString(float value, AAX_CString* text) const override
    {
        // The largest floats need about 40 characters in this format; snprintf cuts them to 31 and
        // a terminator.
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.1f", value);
        *text = buffer;
        return true;
    }
    bool StringToValue(const AAX_CString& text, float* value) const override
    {
        // The whole text must be a number: "4.0" passes, "dB" leaves end at the start and "-2.5dB"
        // leaves it at the "d". A unit therefore has to be taken off before the text gets here.
        char* end = nullptr;
        *value = std::strtof(text.Get(), &end);
        return end != text.Get() && *end == '\0';
    }
};

class Identity : public AAX_ITaperDelegate<float>
{
public:
    Identity* Clone() const override { return new Identity(*this); }
    float GetMaximumValue() const override { return 1.0f; }
    float GetMinimumValue() const override { return 0.0f; }
    float ConstrainRealValue(float v) const override { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
    // Clamping happens on the way in as well as out, so a normalized 1.5 becomes 1.0.
    float NormalizedToReal(double n) const override { return ConstrainRealValue(static_cast<float>(n)); }
    double RealToNormalized(float v) const override { return ConstrainRealValue(v); }
};

TEST(ParameterNames, TheLongestThatFitsElseTheShortest)
{
    AAX_CParameterNames names(AAX_CString("Output Level"));
    // The names are added out of length order, so the lookup cannot rely on the order of adding.
    names.Add(AAX_CString("OutLvl"));
    names.Add(AAX_CString("Out"));
    names.Add(AAX_CString("Output L"));
    struct Case
    {
        std::int32_t length;
        const char* name;
    };
    // At 11 the full name (12 characters) no longer fits and "Output L" (8) is the longest that
    // does; at 7 it is "OutLvl" (6). Below 3 nothing fits, and the shortest name comes back whole
    // instead of cut or empty, for zero and negative lengths too.
    for (const Case c : {Case{40, "Output Level"}, Case{12, "Output Level"}, Case{11, "Output L"}, Case{8, "Output L"},
                         Case{7, "OutLvl"}, Case{6, "OutLvl"}, Case{5, "Out"}, Case{3, "Out"}, Case{2, "Out"},
                         Case{0, "Out"}, Case{-1, "Out"}})
    {
        SCOPED_TRACE(c.length);
        EXPECT_STREQ(names.OfLength(c.length).Get(), c.name);
    }
    // Clear drops the added names only. The one from the constructor stays and is now also the
    // shortest, so it answers even a length of 3.
    names.Clear();
    EXPECT_STREQ(names.OfLength(3).Get(), "Output Level");
}

TEST(UnitDecorator, AppendsTheUnitWhereItFits)
{
    // The OneDecimal is a temporary that dies at the end of this statement, so the decorator has
    // to keep a clone.
    const AAX_CUnitDisplayDelegateDecorator<float> display(OneDecimal(), AAX_CString("dB"));
    struct Case
    {
        float value;
        std::int32_t maxLength; // -1: no maximum
        const char* text;
    };
    // "-3.5" and "dB" take 4 + 2 = 6 characters: a maximum of 6 keeps the unit, and 5 drops it
    // whole instead of cutting it to "d". With 0 the number still appears, because OneDecimal
    // ignores the maximum.
    for (const Case c : {Case{-3.5f, -1, "-3.5dB"}, Case{-3.5f, 6, "-3.5dB"}, Case{-3.5f, 5, "-3.5"},
                         Case{12.0f, 6, "12.0dB"}, Case{12.0f, 0, "12.0"}})
    {
        SCOPED_TRACE(c.maxLength);
        AAX_CString text;
        ASSERT_TRUE(c.maxLength < 0 ? display.ValueToString(c.value, &text)
                                    : display.ValueToString(c.value, c.maxLength, &text));
        EXPECT_STREQ(text.Get(), c.text);
    }
    float value = 0.0f;
    // Reading back takes the unit off when it is there and accepts a bare number; the unit alone
    // is refused.
    EXPECT_TRUE(display.StringToValue(AAX_CString("-2.5dB"), &value));
    EXPECT_EQ(value, -2.5f);
    EXPECT_TRUE(display.StringToValue(AAX_CString("4.0"), &value));
    EXPECT_EQ(value, 4.0f);
    EXPECT_FALSE(display.StringToValue(AAX_CString("dB"), &value));
    // The clone must carry the unit along with the wrapped display.
    std::unique_ptr<AAX_IDisplayDelegate<float>> copy(display.Clone());
    AAX_CString text;
    copy->ValueToString(1.0f, &text);
    EXPECT_STREQ(text.Get(), "1.0dB");
}

TEST(BinaryDelegates, TwoStatesBothWays)
{
    const AAX_CBinaryTaperDelegate<bool> taper;
    // The switch point 0.5 itself belongs to true.
    for (const auto& c : {std::pair<double, bool>{0.0, false}, {0.49, false}, {0.5, true}, {1.0, true}})
        EXPECT_EQ(taper.NormalizedToReal(c.first), c.second) << c.first;
    EXPECT_EQ(taper.RealToNormalized(true), 1.0);
    EXPECT_EQ(taper.RealToNormalized(false), 0.0);

    // The first text stands for false, the second for true.
    const AAX_CBinaryDisplayDelegate<bool> display("bypass", "on");
    AAX_CString text;
    display.ValueToString(false, &text);
    EXPECT_STREQ(text.Get(), "bypass");
    // Unlike the unit, a state's text is cut to the maximum length.
    display.ValueToString(false, 3, &text);
    EXPECT_STREQ(text.Get(), "byp");
    bool value = false;
    EXPECT_TRUE(display.StringToValue(AAX_CString("on"), &value));
    EXPECT_TRUE(value);
    // The match is exact in case.
    EXPECT_FALSE(display.StringToValue(AAX_CString("On"), &value));
}

TEST(Parameter, KeepsClonesAndMapsThroughItsTaper)
{
    auto* taper = new Identity();
    auto* display = new OneDecimal();
    AAX_CParameter<float> parameter("7", AAX_CString("Gain"), 0.25f, *taper, *display, true);
    delete taper; // the parameter holds its own copies
    delete display;
    EXPECT_STREQ(parameter.Identifier(), "7");
    // 0.25, 0.5 and 0.75 are exact in binary, so these values can be compared without a tolerance.
    EXPECT_EQ(parameter.GetNormalizedDefaultValue(), 0.25);
    // The taper clamps 1.5 to 1.0 before it is kept.
    parameter.SetNormalizedValue(1.5);
    EXPECT_EQ(parameter.GetNormalizedValue(), 1.0);
    AAX_CString text;
    // The text is made from the value passed in, not from the current one, which is 1.0 here.
    ASSERT_TRUE(parameter.GetNormalizedValueString(0.5, 0, &text));
    EXPECT_STREQ(text.Get(), "0.5");
    double normalized = 0.0;
    EXPECT_TRUE(parameter.GetNormalizedValueFromString(AAX_CString("0.75"), &normalized));
    EXPECT_EQ(normalized, 0.75);
    EXPECT_STREQ(parameter.Unit().Get(), "");
    parameter.SetToDefaultValue();
    EXPECT_EQ(parameter.GetValue(), 0.25f);
}

TEST(ParameterManager, KeepsOrderAndRefusesTakenIdentifiers)
{
    AAX_CParameterManager manager;
    // One taper and one display serve all the parameters because each parameter clones them. Both
    // locals are also destroyed before the manager, so a parameter pointing at them would outlive
    // them.
    const Identity taper;
    const OneDecimal display;
    EXPECT_EQ(manager.AddParameter(new AAX_CParameter<float>("a", AAX_CString("A"), 0.0f, taper, display, true)),
              AAX_SUCCESS);
    EXPECT_EQ(manager.AddParameter(new AAX_CParameter<float>("b", AAX_CString("B"), 0.0f, taper, display, true)),
              AAX_SUCCESS);
    // The identifier decides, not the name: "C" is new but "a" is taken. The first holder stays,
    // as the last check shows.
    EXPECT_EQ(manager.AddParameter(new AAX_CParameter<float>("a", AAX_CString("C"), 0.0f, taper, display, true)),
              AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ(manager.AddParameter(nullptr), AAX_ERROR_NULL_OBJECT);
    ASSERT_EQ(manager.NumParameters(), 2);
    EXPECT_EQ(manager.GetParameterIndex("b"), 1);
    EXPECT_EQ(manager.GetParameterIndex("c"), -1);
    EXPECT_EQ(manager.GetParameterIndex(nullptr), -1);
    // The index equal to the count is already out of range.
    EXPECT_EQ(manager.GetParameter(2), nullptr);
    EXPECT_STREQ(manager.GetParameterByID("a")->Name().Get(), "A");
}

} // namespace
