// The clamping linear taper and the display delegate that asks the core for
// the text of any value.
#include "sdk/AAX_CLinearTaperNoRounding.h"
#include "sdk/AAX_CVST_Bound_DisplayDelegate.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Taper = AAX_CLinearTaperNoRounding<float, -1>;
using Display = AAX_CVST_Bound_DisplayDelegate<float>;

constexpr float inf = std::numeric_limits<float>::infinity();

TEST (LinearTaper, MapsAndClampsWithoutRounding)
{
    // The inputs outside 0..1 show the clamp: 1.5 gives 1.0f and -0.2 gives 0.0f. EXPECT_EQ
    // compares exactly, so 0.3 has to come back as precisely the float nearest to it.
    const Taper taper (0.0f, 1.0f);

    struct ToReal
    {
        double normalized;
        float real;
    };
    for (const auto& c : { ToReal { 0.0, 0.0f }, ToReal { 0.5, 0.5f }, ToReal { 1.0, 1.0f }, ToReal { 1.5, 1.0f },
                           ToReal { -0.2, 0.0f }, ToReal { 0.3, 0.3f } })
        EXPECT_EQ (taper.NormalizedToReal (c.normalized), c.real) << c.normalized;

    struct ToNormalized
    {
        float real;
        double normalized;
    };
    // A real value is widened to double without rounding, so 0.3f gives 0.30000001192092896, the
    // exact float, and not 0.3. 0.25f has an exact binary form and stays 0.25.
    for (const auto& c : { ToNormalized { 2.0f, 1.0 }, ToNormalized { -1.0f, 0.0 }, ToNormalized { 0.3f, 0.30000001192092896 },
                           ToNormalized { 0.25f, 0.25 } })
        EXPECT_EQ (taper.RealToNormalized (c.real), c.normalized) << c.real;

    // NaN has to pass through the clamp. It compares unequal even to itself, so the check needs
    // isnan instead of EXPECT_EQ.
    EXPECT_TRUE (std::isnan (taper.ConstrainRealValue (std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ (taper.ConstrainRealValue (inf), 1.0f);
    EXPECT_EQ (taper.ConstrainRealValue (-inf), 0.0f);
    // A value inside the range comes back bit for bit; a taper that rounded to some number of
    // decimals would fail here.
    EXPECT_EQ (taper.ConstrainRealValue (0.123456789f), 0.123456789f);
}

TEST (LinearTaper, WorksOverAnyRangeInDoublePrecision)
{
    // The range is 48 wide and starts below zero, so an offset left out of either mapping shows
    // up: 0.75 gives -24 + 0.75 * 48 = 12, and -12 gives (-12 + 24) / 48 = 0.25.
    const Taper taper (-24.0f, 24.0f);

    EXPECT_EQ (taper.GetMinimumValue(), -24.0f);
    EXPECT_EQ (taper.GetMaximumValue(), 24.0f);
    EXPECT_EQ (taper.NormalizedToReal (0.75), 12.0f);
    EXPECT_EQ (taper.RealToNormalized (-12.0f), 0.25);
    EXPECT_EQ (taper.RealToNormalized (100.0f), 1.0);

    // The caller owns the clone, hence the unique_ptr. Both limits must survive the copy.
    std::unique_ptr<AAX_ITaperDelegate<float>> clone (taper.Clone());
    ASSERT_NE (clone, nullptr);
    EXPECT_EQ (clone->GetMinimumValue(), -24.0f);
    EXPECT_EQ (clone->GetMaximumValue(), 24.0f);
}

// A taper whose constraint differs shows that both mappings go through the
// virtual ConstrainRealValue.
TEST (LinearTaper, MappingsUseTheVirtualConstraint)
{
    // Halves instead of clamping, so a mapping that bypassed the override would return 0.5 in both
    // checks below. With it, 0.5 becomes 0.25 in either direction.
    struct Halving : Taper
    {
        Halving() : Taper (0.0f, 1.0f) {}
        float ConstrainRealValue (float value) const override { return value * 0.5f; }
    };
    const Halving taper;

    EXPECT_EQ (taper.NormalizedToReal (0.5), 0.25f);
    EXPECT_EQ (taper.RealToNormalized (0.5f), 0.25);
}

//==============================================================================
// A core whose value texts a test chooses; it keeps what each request held.
struct TextCore
{
    AEffect effect {};
    std::function<std::string (VstInt32 index, float value)> text;
    std::vector<std::array<std::uint8_t, 9>> requests;
    std::vector<VstInt32> indices;
    std::string rawReply; // when set, written as it stands, zero included
    bool writeNothing = false;

    static VstIntPtr VSTCALLBACK dispatch (AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                           float opt)
    {
        // The constructor stored this in effect.object. A copied or moved TextCore would still
        // lead back to the first one, so the tests build each core in place.
        auto& core = *static_cast<TextCore*> (e->object);
        EXPECT_EQ (opcode, effGetParamDisplay);
        EXPECT_EQ (value, 0);
        EXPECT_EQ (opt, 0.0f);

        // The request is copied before anything is written, because the reply goes into the same
        // buffer and overwrites it.
        std::array<std::uint8_t, 9> request {};
        std::memcpy (request.data(), ptr, request.size());
        core.requests.push_back (request);
        core.indices.push_back (index);

        if (core.writeNothing)
            return 0;

        // An empty rawReply means "use text", so a test that wants an empty answer has to supply
        // bytes that begin with a zero. Copying by size keeps zeros inside the reply and adds none
        // at its end.
        if (! core.rawReply.empty())
        {
            std::memcpy (ptr, core.rawReply.data(), core.rawReply.size());
            return 0;
        }

        // The value sits behind the four tag bytes. memcpy reads it without assuming that the
        // buffer is aligned for a float.
        float carried = 0.0f;
        std::memcpy (&carried, static_cast<char*> (ptr) + 4, sizeof carried);
        const auto reply = core.text (index, carried);
        // The extra byte is the closing zero, without which the rest of the request would follow
        // the text.
        std::memcpy (ptr, reply.c_str(), reply.size() + 1);
        return 0;
    }

    TextCore()
    {
        effect.dispatcher = dispatch;
        effect.object = this;
        effect.numParams = 8;
        text = [] (VstInt32, float v) {
            char t[32];
            std::snprintf (t, sizeof t, "%.3f", static_cast<double> (v));
            return std::string (t);
        };
    }
};

TEST (ValueDisplay, SendsTheTaggedRequest)
{
    TextCore core;
    const Display display (&core.effect, 3);
    // Starts filled, so the final check also shows that a conversion replaces the old text and
    // does not append to it.
    AAX_CString text ("previous");

    EXPECT_TRUE (display.ValueToString (0.5f, &text));
    EXPECT_TRUE (display.ValueToString (1.0f, &text));

    ASSERT_EQ (core.requests.size(), 2u);
    // Four tag bytes, the float with its low byte first, then a zero. 0.5f is 0x3F000000 and 1.0f
    // is 0x3F800000, so the two requests differ in a single byte.
    EXPECT_EQ (core.requests[0], (std::array<std::uint8_t, 9> { 0x31, 0x45, 0x41, 0x44, 0x00, 0x00, 0x00, 0x3F, 0x00 }));
    EXPECT_EQ (core.requests[1], (std::array<std::uint8_t, 9> { 0x31, 0x45, 0x41, 0x44, 0x00, 0x00, 0x80, 0x3F, 0x00 }));
    EXPECT_EQ (core.indices, (std::vector<VstInt32> { 3, 3 }));
    EXPECT_EQ (text, "1.000");
}

TEST (ValueDisplay, TheLimitDoesNotCutTheText)
{
    TextCore core;
    core.text = [] (VstInt32, float) { return std::string ("A rather long text"); };
    const Display display (&core.effect, 0);
    AAX_CString limited, full;

    // The text has 18 characters against a limit of 4, yet both overloads must return it whole.
    EXPECT_TRUE (display.ValueToString (0.25f, 4, &limited));
    EXPECT_TRUE (display.ValueToString (0.25f, &full));
    EXPECT_EQ (limited, "A rather long text");
    EXPECT_EQ (limited, full);
}

TEST (ValueDisplay, ReadsTheReplyUpToItsZero)
{
    struct Case
    {
        const char* label;
        std::string raw;
        bool writeNothing;
        std::string expected;
    };
    // The lengths are given explicitly because a std::string made from a plain literal would stop
    // at the first zero. No case here reaches core.text, so "0.200" is the delegate's own
    // rendering of 0.2f. It appears whenever the buffer still begins with the whole tag, even if
    // the core wrote behind it; "1EA" and a zero differ in the fourth byte and count as text.
    const Case cases[] = {
        { "zero then leftovers", std::string ("-6 dB\0garbage", 13), false, "-6 dB" },
        { "empty reply", std::string ("\0xyz", 4), false, "" },
        // The request still in the buffer is no text: the value is shown.
        { "core writes nothing", "", true, "0.200" },
        { "core writes after the tag", std::string ("1EAD+3 dB\0", 10), false, "0.200" },
        { "core text that merely starts alike", std::string ("1EA\0", 4), false, "1EA" },
    };

    for (const auto& c : cases)
    {
        TextCore core;
        core.rawReply = c.raw;
        core.writeNothing = c.writeNothing;
        const Display display (&core.effect, 1);
        AAX_CString text;

        EXPECT_TRUE (display.ValueToString (0.2f, &text)) << c.label;
        EXPECT_EQ (text.StdString(), c.expected) << c.label;
    }
}

TEST (ValueDisplay, ClonesKeepCoreAndIndex)
{
    TextCore core;
    const Display display (&core.effect, 6);
    std::unique_ptr<AAX_IDisplayDelegate<float>> clone (display.Clone());
    ASSERT_NE (clone, nullptr);

    AAX_CString text;
    clone->ValueToString (0.0f, &text);
    // Only the clone was asked, so the single recorded index proves that it reaches the same core
    // with the same parameter.
    EXPECT_EQ (core.indices, (std::vector<VstInt32> { 6 }));
}

//==============================================================================
struct TypedCase
{
    const char* label;
    std::function<std::string (float)> coreText;
    const char* typed;
    bool succeeds;
    float value;     // expected, when it succeeds
    float tolerance;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TypedCase. Failures then show the label rather than raw bytes.
void PrintTo (const TypedCase& c, std::ostream* os) { *os << c.label; }

class TypedValueTest : public ::testing::TestWithParam<TypedCase>
{
};

TEST_P (TypedValueTest, FindsTheValueWhoseTextMatches)
{
    const auto& c = GetParam();
    TextCore core;
    core.text = [&c] (VstInt32, float v) { return c.coreText (v); };
    const Display display (&core.effect, 2);
    // Lies outside 0..1, so a failed conversion that still wrote a result would be noticed below.
    float value = -7.0f;

    EXPECT_EQ (display.StringToValue (AAX_CString (c.typed), &value), c.succeeds);

    if (c.succeeds)
        EXPECT_NEAR (value, c.value, c.tolerance);
    else
        EXPECT_EQ (value, -7.0f);
}

std::string formatted (const char* format, double number)
{
    char t[64];
    std::snprintf (t, sizeof t, format, number);
    return t;
}

// 20 Hz .. 20 kHz, shown in kHz above 1000 as cores commonly do.
std::string frequencyText (float v)
{
    // Runs exponentially from 20 at v = 0 to 20000 at v = 1; the middle, 0.5, is about 632.5 Hz.
    const double hz = 20.0 * std::pow (1000.0, static_cast<double> (v));
    // The printed number drops from about 1000 to 1.00 where the unit changes, so a search has to
    // take the "k" into account to see rising values.
    return hz >= 1000.0 ? formatted ("%.2f kHz", hz / 1000.0) : formatted ("%.1f Hz", hz);
}

// Spans -12 to 12 dB, so "0" belongs to 0.5 and "-6.0" to 0.25. One printed step of 0.1 dB covers
// about 0.0042 of the range, and the tolerance of 0.003 allows for half of that.
std::string decibelText (float v) { return formatted ("%.1f dB", 24.0 * static_cast<double> (v) - 12.0); }
std::string fallingText (float v) { return formatted ("%.3f", 1.0 - static_cast<double> (v)); }

// The inverse of frequencyText for 1250 Hz: ln 62.5 / ln 1000, about 0.599.
const double frequencyFor1250 = std::log (1250.0 / 20.0) / std::log (1000.0);

// Numbers beyond either end give exactly 0 or 1, hence the zero tolerance. Input that is not one
// finite number fails, though a "k" may follow it. The core's texts must be numbers too, inside
// the range as well as at its ends; a constant text matches only its own number and then yields 0.
// Where succeeds is false, value and tolerance are not read.
INSTANTIATE_TEST_SUITE_P (
    Texts, TypedValueTest,
    ::testing::Values (
        TypedCase { "decibels", decibelText, "0", true, 0.5f, 0.003f },
        TypedCase { "decibels with spaces", decibelText, " -6.0 ", true, 0.25f, 0.003f },
        TypedCase { "kilo suffix", frequencyText, "1.25k", true, static_cast<float> (frequencyFor1250), 0.001f },
        TypedCase { "kilo suffix after a space", frequencyText, "1.25 k", true, static_cast<float> (frequencyFor1250), 0.001f },
        TypedCase { "plain hertz", frequencyText, "100", true, static_cast<float> (std::log (5.0) / std::log (1000.0)), 0.001f },
        TypedCase { "falling text", fallingText, "0.25", true, 0.75f, 0.001f },
        TypedCase { "beyond the top", decibelText, "40", true, 1.0f, 0.0f },
        TypedCase { "beyond the bottom", decibelText, "-99", true, 0.0f, 0.0f },
        TypedCase { "not a number", decibelText, "loud", false, 0.0f, 0.0f },
        TypedCase { "number with trailing text", decibelText, "3 louder", false, 0.0f, 0.0f },
        TypedCase { "empty text", decibelText, "", false, 0.0f, 0.0f },
        TypedCase { "infinite", decibelText, "inf", false, 0.0f, 0.0f },
        TypedCase { "core texts are words", [] (float v) { return std::string (v < 0.5f ? "Off" : "On"); }, "1", false, 0.0f, 0.0f },
        TypedCase { "constant core text, same number", [] (float) { return std::string ("5 ms"); }, "5", true, 0.0f, 0.0f },
        TypedCase { "constant core text, other number", [] (float) { return std::string ("5 ms"); }, "6", false, 0.0f, 0.0f },
        TypedCase { "a word inside the range", [] (float v) { return v > 0.3f && v < 0.7f ? std::string ("mid") : formatted ("%.2f", v); },
                    "0.4", false, 0.0f, 0.0f },
        // The ends rise from 0 to 1 but the middle jumps to 5: the text does
        // not follow the value, so no value is claimed for "0.9".
        TypedCase { "numbers out of order inside the range",
                    [] (float v) { return v >= 0.4f && v <= 0.6f ? std::string ("5") : formatted ("%.3f", v); }, "0.9",
                    false, 0.0f, 0.0f }));

} // namespace
