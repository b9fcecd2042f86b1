// What the editor paints: every control with its name, value and position,
// the response curve with its 0 dB line and band markers, and what changes
// when a value changes from the host or from the mouse.
#include "editor_fixture.h"
#include "editor_view.h"
#include "parameter_law.h"
#include "test_host.h"

#include <editor_palette.h>
#include <equaliser_response.h>
#include <png_file.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace eqtest {
namespace {

namespace palette = tarvine::palette;
using tarvine::PixelBox;

tarvine::ParameterValues valuesOf(TestHost& host)
{
    tarvine::ParameterValues values{};
    for (int i = 0; i < ParamCount; ++i) values[i] = host.getParameter(i);
    return values;
}

// The expected curve is computed from the values the host reads back and at the host's sample
// rate, so the picture is checked against the response and not against itself.
double responseDb(TestHost& host, double frequency)
{
    return tarvine::EqualiserResponse(valuesOf(host), host.hostSampleRate).decibelsAt(frequency);
}

// Compares whole strings, so looking for "On" does not match a longer text that contains it.
bool holds(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A colour belongs to a parameter's group, so any parameter of a band can stand for that band.
std::uint32_t bandColour(int parameter)
{
    return pixelOf(palette::groupColour(tarvine::parameterInfo(parameter).group));
}

POINT middleOf(const PixelBox& box)
{
    return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
}

// The editor open in a host window, its first picture taken.
class EditorPaintTest : public EqualiserEditorTest
{
protected:
    void SetUp() override
    {
        EqualiserEditorTest::SetUp();
        editor_ = openEditor(host_, parent_);
        ASSERT_NE(editor_, nullptr);
    }
    void TearDown() override
    {
        // The editor is closed while its parent still exists. The base class then destroys the
        // parent, which would otherwise take the editor's window with it.
        host_.dispatch(effEditClose);
        EqualiserEditorTest::TearDown();
    }
    // A value from the host, as the editor's idle check then notices it.
    void setFromHost(int index, float value)
    {
        host_.setParameter(index, value);
        host_.dispatch(effEditIdle);
    }
    // The row the curve passes in a column of the plot.
    int curveRow(const EditorView& view, int x) const
    {
        // Searches for the curve's own colour, so a column where a band marker covers the curve is
        // no use here. The tests pick columns away from the markers.
        return view.topmost(x, tarvine::plotBox(), pixelOf(palette::kCurve));
    }

    TestHost host_;
    HWND editor_ = nullptr;
};

TEST_F(EditorPaintTest, EveryCellShowsItsNameItsValueTextAndItsUnitUnderItsBandsHeading)
{
    // Two values moved before the first picture, so the text of a gain and of a stepped slope is
    // checked on something other than the factory setting.
    host_.setParameter(Peak2Gain, bandGainValue(4.5));
    host_.setParameter(LowCutSlope, slopeValue(36));
    const EditorView view = viewOf(editor_);
    ASSERT_FALSE(view.picture.empty());
    for (int p = 0; p < ParamCount; ++p) {
        SCOPED_TRACE(host_.parameterName(p));
        const std::vector<std::string> texts = view.textsIn(tarvine::cellBox(p));
        EXPECT_TRUE(holds(texts, host_.parameterName(p)));
        EXPECT_TRUE(holds(texts, host_.parameterText(p))) << "the text a host gets for the value";
        // A parameter without a unit has an empty label, and there is then nothing to look for.
        if (!host_.parameterLabel(p).empty()) {
            EXPECT_TRUE(holds(texts, host_.parameterLabel(p)));
        }
        VstParameterProperties properties{};
        ASSERT_EQ(host_.dispatch(effGetParameterProperties, p, 0, &properties), 1);
        // Categories count from 1 and header boxes from 0, so category 1 is looked up in header
        // box 0.
        EXPECT_TRUE(holds(view.textsIn(tarvine::headerBox(properties.category - 1)), properties.categoryLabel));
    }
}

TEST_F(EditorPaintTest, TheCurveFollowsABandsGainAndLeavesTheZeroLineShowing)
{
    const int x = tarvine::xOfFrequency(700.0); // on the flank of the peak at 1 kHz
    const int zero = tarvine::yOfDecibels(0.0);
    const EditorView flat = viewOf(editor_);
    EXPECT_NEAR(curveRow(flat, x), zero, 1) << "the factory program is flat";

    for (double gain : {12.0, -12.0, 5.0}) {
        SCOPED_TRACE(gain);
        setFromHost(Peak2Gain, bandGainValue(gain));
        const EditorView moved = viewOf(editor_);
        // The column is a whole pixel, so its frequency is not exactly 700 Hz. The response is
        // taken at the frequency the column really stands for, which leaves the tolerance of 2
        // rows for drawing alone.
        const double expectedDb = responseDb(host_, tarvine::frequencyOfX(x));
        EXPECT_NEAR(curveRow(moved, x), tarvine::yOfDecibels(expectedDb), 2);
        // The distance also matters for the next check: the zero line can show its own colour in
        // this column only if the curve is not drawn over it.
        EXPECT_GT(std::abs(curveRow(moved, x) - zero), 10) << "the curve moved off the 0 dB line";
        EXPECT_EQ(moved.at(x, zero), pixelOf(palette::kZeroLine));
    }
    setFromHost(Peak2Gain, bandGainValue(0.0));
    // Compares the plot pixel by pixel with the first picture, so nothing of the three earlier
    // curves may remain.
    EXPECT_TRUE(viewOf(editor_).sameIn(flat, tarvine::plotBox())) << "back where it was";
}

TEST_F(EditorPaintTest, TheCurveIsTheWholeEqualisersResponse)
{
    // A cut, a shelf and the output gain together, so a curve drawn from the peak bands alone
    // would miss the expected rows.
    const std::vector<std::pair<int, float>> settings = {
        {LowCutOn, 1},          {LowCutFreq, freqValue(60)},       {LowCutSlope, slopeValue(24)},
        {HighShelfGain, bandGainValue(-6)}, {OutputGain, outputGainValue(3)}};
    for (const auto& [index, value] : settings) setFromHost(index, value);
    const EditorView view = viewOf(editor_);
    const PixelBox plot = tarvine::plotBox();
    // None of these is the frequency of a band that is on, where a marker would hide the curve.
    for (double f : {40.0, 120.0, 400.0, 3000.0, 15000.0}) {
        const int x = tarvine::xOfFrequency(f);
        EXPECT_NEAR(curveRow(view, x), tarvine::yOfDecibels(responseDb(host_, tarvine::frequencyOfX(x))), 2)
            << f << " Hz";
    }
    // Rows grow downwards, so a larger row than that of -20 dB means a lower level.
    EXPECT_GT(curveRow(view, plot.left + 1), tarvine::yOfDecibels(-20.0)) << "the low cut pulls the far left down";
}

TEST_F(EditorPaintTest, EachBandThatIsOnIsMarkedOnTheCurveInItsColour)
{
    struct Band
    {
        int on, frequency;
        double hz;
    };
    // The frequencies are those of the factory program. Its curve is flat, so each marker is
    // expected on the 0 dB row.
    const Band bands[] = {{LowShelfOn, LowShelfFreq, 100}, {Peak1On, Peak1Freq, 250}, {Peak2On, Peak2Freq, 1000},
                          {Peak3On, Peak3Freq, 4000},     {HighShelfOn, HighShelfFreq, 8000}};
    const int zero = tarvine::yOfDecibels(0.0);
    const EditorView all = viewOf(editor_);
    for (const Band& band : bands)
        EXPECT_EQ(all.at(tarvine::xOfFrequency(band.hz), zero), bandColour(band.on)) << band.hz;
    EXPECT_EQ(all.count(tarvine::plotBox(), bandColour(LowCutOn)), 0) << "the low cut is off";

    setFromHost(Peak2On, 0.0f);
    setFromHost(LowCutOn, 1.0f);
    setFromHost(LowCutFreq, freqValue(40));
    const EditorView changed = viewOf(editor_);
    // Counting pixels over the whole plot shows that the marker is gone and has not just moved. It
    // works because no other band's marker has this colour.
    EXPECT_EQ(changed.count(tarvine::plotBox(), bandColour(Peak2On)), 0);
    const int x = tarvine::xOfFrequency(40);
    // A low cut already lowers the level at its own frequency, so this marker is looked for on the
    // computed curve and not on the 0 dB row.
    EXPECT_EQ(changed.at(x, tarvine::yOfDecibels(responseDb(host_, 40))), bandColour(LowCutOn));
}

TEST_F(EditorPaintTest, ASwitchsLampGoesOutWhenItIsClickedOffAndLightsAgain)
{
    const POINT lamp = middleOf(tarvine::positionBox(Peak1On));
    const PixelBox cell = tarvine::cellBox(Peak1On);
    const EditorView on = viewOf(editor_);
    EXPECT_EQ(on.at(lamp.x, lamp.y), bandColour(Peak1On));

    click(editor_, Peak1On);
    const EditorView off = viewOf(editor_);
    EXPECT_EQ(off.at(lamp.x, lamp.y), pixelOf(palette::kLampOff));
    EXPECT_TRUE(holds(off.textsIn(cell), "Off"));
    EXPECT_FALSE(holds(off.textsIn(cell), "On"));

    click(editor_, Peak1On);
    // Both states are compared as whole cells, so the click and the host's change have to end in
    // the same pixels.
    EXPECT_TRUE(viewOf(editor_).sameIn(on, cell));
    setFromHost(Peak1On, 0.0f);
    EXPECT_TRUE(viewOf(editor_).sameIn(off, cell)) << "a host's change shows the same";
}

TEST_F(EditorPaintTest, ADragChangesTheValueShownInThatCellAndNowhereElse)
{
    const PixelBox cell = tarvine::cellBox(Peak1Gain);
    const PixelBox value = tarvine::valueBox(Peak1Gain);
    const EditorView before = viewOf(editor_);
    const std::string oldText = host_.parameterText(Peak1Gain);
    EXPECT_TRUE(holds(before.textsIn(value), oldText));

    // The full range is 200 pixels, so 40 pixels add 0.2. The gain starts in the middle at 0.5 and
    // ends at 0.7.
    drag(editor_, Peak1Gain, 40); // a fifth of the range up
    const std::string newText = host_.parameterText(Peak1Gain);
    ASSERT_NE(newText, oldText);
    const EditorView after = viewOf(editor_);
    EXPECT_TRUE(holds(after.textsIn(value), newText));
    EXPECT_FALSE(holds(after.textsIn(cell), oldText));
    EXPECT_FALSE(after.sameIn(before, value));
    const PixelBox bar = tarvine::positionBox(Peak1Gain);
    // At 65 % the bar is still empty for a value of 0.5 and filled for 0.7, so one pixel tells the
    // two states apart.
    const int filled = bar.left + bar.width() * 65 / 100; // between the middle and the new 70 %
    EXPECT_EQ(before.at(filled, bar.top + 2), pixelOf(palette::kTrack));
    EXPECT_EQ(after.at(filled, bar.top + 2), bandColour(Peak1Gain));
    // The other cells must be identical to the last pixel, which catches a redraw that spills over
    // its cell.
    for (int p = 0; p < ParamCount; ++p)
        if (p != Peak1Gain) {
            EXPECT_TRUE(after.sameIn(before, tarvine::cellBox(p))) << host_.parameterName(p);
        }
    EXPECT_FALSE(after.sameIn(before, tarvine::plotBox())) << "the curve shows the new gain";
}

bool covers(const RECT& outer, const PixelBox& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

TEST_F(EditorPaintTest, AChangeMarksItsCellAndTheCurveForPaintingAndNothingElse)
{
    // Empties the update region first. Otherwise the paint still due from opening would look like
    // a change noticed by the idle call.
    UpdateWindow(editor_); // paints what opening asked for
    RECT update{};
    host_.dispatch(effEditIdle);
    EXPECT_FALSE(GetUpdateRect(editor_, &update, FALSE)) << "nothing changed";

    setFromHost(LowCutFreq, freqValue(80));
    // GetUpdateRect gives one rectangle around all that is marked, so it can cover cells that lie
    // between the curve and the changed cell. That is why the checks ask what it covers and where
    // it ends at the bottom, and do not ask for an exact match.
    ASSERT_TRUE(GetUpdateRect(editor_, &update, FALSE));
    EXPECT_TRUE(covers(update, tarvine::cellBox(LowCutFreq)));
    EXPECT_TRUE(covers(update, tarvine::plotBox()));
    EXPECT_LE(update.bottom, tarvine::cellBox(LowCutFreq).bottom) << "the rows below keep what they show";
    // Paints the first change away, so the rectangle read after the drag comes from the drag
    // alone.
    UpdateWindow(editor_);

    drag(editor_, LowCutSlope, 70);
    ASSERT_TRUE(GetUpdateRect(editor_, &update, FALSE)) << "an edit with the mouse needs no idle to show";
    EXPECT_TRUE(covers(update, tarvine::cellBox(LowCutSlope)));
    EXPECT_TRUE(covers(update, tarvine::plotBox()));
    EXPECT_LE(update.bottom, tarvine::cellBox(LowCutSlope).bottom);
}

TEST_F(EditorPaintTest, APaintOfTheWindowShowsWhatThePrintedPictureShows)
{
    setFromHost(HighShelfGain, bandGainValue(6));
    // Marks the whole client area, so every pixel read back from the window comes from a fresh
    // paint.
    InvalidateRect(editor_, nullptr, FALSE);
    UpdateWindow(editor_);
    const EditorView printed = viewOf(editor_);
    const tolvar::picture::Picture shown = tolvar::picture::readWindow(editor_);
    ASSERT_EQ(shown.width, printed.picture.width);
    ASSERT_EQ(shown.height, printed.picture.height);
    EXPECT_TRUE(shown.pixels == printed.picture.pixels);
}

TEST_F(EditorPaintTest, PaintingLeavesNoDrawingObjectBehind)
{
    // One print and one paint run before the count, so objects the editor creates once and then
    // keeps belong to the baseline.
    viewOf(editor_);
    InvalidateRect(editor_, nullptr, FALSE);
    UpdateWindow(editor_);
    const int before = gdiObjectsInUse();
    // A negative count means that no figure is available, and comparing two of those would prove
    // nothing.
    if (before < 0) GTEST_SKIP() << "this system does not count GDI objects";
    // Three rounds with gains of 0, 3 and 6 dB, each one printed and then painted, so an object
    // lost per drawing would add up.
    for (int i = 0; i < 3; ++i) {
        setFromHost(Peak3Gain, bandGainValue(i * 3.0));
        viewOf(editor_);
        UpdateWindow(editor_);
    }
    EXPECT_EQ(gdiObjectsInUse(), before);
}

TEST_F(EditorPaintTest, ThePictureOfTheEditorWritesAsAPng)
{
    setFromHost(Peak2Gain, bandGainValue(9));
    const EditorView view = viewOf(editor_);
    const std::string path = std::string(TOLVAR_TEST_OUTPUT_DIR) + "/equaliser-editor.png";
    std::string error;
    ASSERT_TRUE(tolvar::picture::writePng(path, view.picture, &error)) << error;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // A PNG starts with an 8-byte signature, followed by the 4-byte length and 4-byte type of its
    // first chunk. The width therefore lies at 16 and the height at 20, both big-endian, and 24
    // bytes are enough to read them.
    unsigned char header[24] = {};
    EXPECT_EQ(std::fread(header, 1, sizeof header, file), sizeof header);
    std::fclose(file);
    auto bigEndian = [&header](int at) {
        return static_cast<int>(header[at]) << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    EXPECT_EQ(bigEndian(16), view.picture.width);
    EXPECT_EQ(bigEndian(20), view.picture.height);
    EXPECT_EQ(view.picture.width, tarvine::layout::kWidth);
}

} // namespace
} // namespace eqtest
