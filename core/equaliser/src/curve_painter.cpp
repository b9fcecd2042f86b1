/*
 * Draws the plot in layers onto the caller's DC: background, grid, response curve, then a disc for
 * a band that is on. The curve and the discs read the same response object and go through the same
 * coordinate functions, so a disc sits on the line it belongs to. Levels outside the plot are held
 * at its edge, and frequencies close to Nyquist are left out.
 */
#include "curve_painter.h"

#include "band_layout.h"
#include "editor_palette.h"
#include "equaliser_response.h"

#include <algorithm>
#include <array>

namespace tarvine {
namespace {

constexpr int kCurveWidth = 2;
constexpr int kMarkerRadius = 5;
constexpr int kLabelHalfWidth = 20;
constexpr int kLabelHeight = 12;
constexpr int kLabelInset = 3;
// Below Nyquist the response is the audio's; the curve stops just short of it.
constexpr double kHighestShare = 0.499;

struct GridLine
{
    double value;
    const char* label;
};

constexpr GridLine kFrequencyLines[] = {
    {50.0, "50"}, {100.0, "100"}, {200.0, "200"}, {500.0, "500"},
    {1000.0, "1k"}, {2000.0, "2k"}, {5000.0, "5k"}, {10000.0, "10k"},
};
constexpr GridLine kLevelLines[] = {
    {18.0, "+18"}, {12.0, "+12"}, {6.0, "+6"}, {-6.0, "-6"}, {-12.0, "-12"}, {-18.0, "-18"},
};
constexpr int kMaxPlotWidth = 1024;
static_assert(layout::kWidth <= kMaxPlotWidth, "the curve has a point for every column of the plot");

// The column a band's controls stand in, and so its colour.
int groupOfBand(int band)
{
    // The first parameter found for the band decides, so a band's parameters have to share one
    // group. A band without parameters gets group 0.
    for (int p = 0; p < kParameterCount; ++p)
        if (bandOfParameter(p) == band) return parameterInfo(p).group;
    return 0;
}

int clampToPlot(int y)
{
    const PixelBox plot = plotBox();
    // Keeps the two-pixel line inside the plot: with edges at 8 and 208 the result is 9 to 206, so
    // a very deep cut runs along the bottom.
    return std::clamp(y, plot.top + 1, plot.bottom - 2);
}

void paintGrid(HDC dc)
{
    const PixelBox plot = plotBox();
    for (const GridLine& line : kFrequencyLines) {
        const int x = xOfFrequency(line.value);
        fillBox(dc, {x, plot.top, x + 1, plot.bottom}, palette::kGrid);
        drawText(dc, {x - kLabelHalfWidth, plot.bottom - kLabelHeight - 1, x + kLabelHalfWidth, plot.bottom - 1},
                 line.label, palette::kAxisText, DT_CENTER);
    }
    for (const GridLine& line : kLevelLines) {
        const int y = yOfDecibels(line.value);
        fillBox(dc, {plot.left, y, plot.right, y + 1}, palette::kGrid);
        const PixelBox label{plot.left + kLabelInset, y - kLabelHeight / 2, plot.left + 2 * kLabelHalfWidth,
                             y + kLabelHeight / 2};
        drawText(dc, label, line.label, palette::kAxisText, DT_LEFT);
    }
    // Drawn after the frequency lines, so the 0 dB line lies over them where they cross.
    const int zero = yOfDecibels(0.0);
    fillBox(dc, {plot.left, zero, plot.right, zero + 1}, palette::kZeroLine);
    drawText(dc, {plot.left + kLabelInset, zero - kLabelHeight, plot.left + 2 * kLabelHalfWidth, zero},
             "0 dB", palette::kZeroLine, DT_LEFT);
}

void paintCurve(HDC dc, const EqualiserResponse& response, double sampleRate)
{
    const PixelBox plot = plotBox();
    std::array<POINT, kMaxPlotWidth> points{};
    int count = 0;
    for (int x = plot.left; x < plot.right; ++x) {
        const double frequency = frequencyOfX(x);
        // Frequency rises with x, so the first column too high ends the curve. At 44100 Hz the
        // limit is about 22006 Hz and no column is lost; at 32000 Hz the curve ends near 15968 Hz.
        if (frequency >= kHighestShare * sampleRate) break;
        points[count++] = POINT{x, clampToPlot(yOfDecibels(response.decibelsAt(frequency)))};
    }
    drawPolyline(dc, points.data(), count, kCurveWidth, palette::kCurve);
}

// Each band that is on, at its frequency on the curve, in its colour.
void paintMarkers(HDC dc, const ParameterValues& values, const EqualiserResponse& response, double sampleRate)
{
    for (int band = 0; band < kBandCount; ++band) {
        const BandSettings settings = bandSettings(band, values);
        // Past the limit there is no curve for a marker to sit on.
        if (!settings.enabled || settings.frequency >= kHighestShare * sampleRate) continue;
        const int x = xOfFrequency(settings.frequency);
        const int y = clampToPlot(yOfDecibels(response.decibelsAt(settings.frequency)));
        // The extra 1 makes up for the excluded right and bottom edges and gives an 11-pixel box
        // centred on the point.
        drawDisc(dc, {x - kMarkerRadius, y - kMarkerRadius, x + kMarkerRadius + 1, y + kMarkerRadius + 1},
                 palette::groupColour(groupOfBand(band)), palette::kPlot);
    }
}

} // namespace

void paintResponse(HDC dc, const ParameterValues& values, double sampleRate, const PaintFonts& fonts)
{
    fillBox(dc, plotBox(), palette::kPlot);
    // Lives to the end of the function, so the grid's labels are drawn while this font is
    // selected.
    SelectedObject font(dc, fonts.normal(), false);
    paintGrid(dc);
    const EqualiserResponse response(values, sampleRate);
    paintCurve(dc, response, sampleRate);
    paintMarkers(dc, values, response, sampleRate);
}

} // namespace tarvine
