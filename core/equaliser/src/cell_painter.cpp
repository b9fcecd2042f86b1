/*
 * Paints the editor's group headers and parameter cells with GDI. paintCell fills the background,
 * writes the name and the value with its unit, then draws the position as a knob, bar or lamp,
 * whichever positionKind names. Values arrive normalised to 0..1 and serve directly as shares of a
 * sweep or width. Later drawing covers earlier drawing, so backgrounds and tracks have to come
 * first.
 */
#include "cell_painter.h"

#include "editor_palette.h"
#include "numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace tarvine {
namespace {

// A knob turns through 270 degrees, from down left to down right.
constexpr double kKnobStart = 225.0;
constexpr double kKnobSweep = 270.0;
constexpr double kDegreesPerPoint = 7.5;
// 270 / 7.5 is 36 steps and so 37 points; the array holds 38.
constexpr int kMaxArcPoints = static_cast<int>(kKnobSweep / kDegreesPerPoint) + 2;
constexpr int kArcWidth = 3;
constexpr int kPointerWidth = 2;
constexpr int kUnderline = 2;
constexpr int kStepGap = 2;
constexpr int kUnitGap = 4;

POINT onCircle(double centreX, double centreY, double radius, double degrees)
{
    const double radians = degrees * kPi / 180.0;
    // Angles run anticlockwise from the right while screen y grows downward, hence the minus
    // before the sine. At 225 degrees the point lies down and to the left.
    return POINT{static_cast<LONG>(std::lround(centreX + radius * std::cos(radians))),
                 static_cast<LONG>(std::lround(centreY - radius * std::sin(radians)))};
}

// The arc from the knob's start to the share of its sweep.
void drawArc(HDC dc, const PixelBox& box, double share, int width, COLORREF colour)
{
    // right and bottom are exclusive, so a box from 0 to 31 has its centre at pixel 15.
    const double centreX = (box.left + box.right - 1) / 2.0;
    const double centreY = (box.top + box.bottom - 1) / 2.0;
    // Drawn 2 pixels in, so that the thickness of the line stays inside the box.
    const double radius = box.width() / 2.0 - 2.0;
    // A share of 0.5 takes 135 / 7.5 = 18 steps. The share may not exceed 1, or the points would
    // overrun their array.
    const int steps = static_cast<int>(std::ceil(kKnobSweep * share / kDegreesPerPoint));
    std::array<POINT, kMaxArcPoints> points{};
    // The points are spread evenly over the share, so the arc ends at the value itself and not at
    // a multiple of 7.5 degrees. max avoids 0 / 0 when the share is 0 and a single point remains.
    for (int i = 0; i <= steps; ++i)
        points[i] = onCircle(centreX, centreY, radius, kKnobStart - kKnobSweep * share * i / std::max(steps, 1));
    drawPolyline(dc, points.data(), steps + 1, width, colour);
}

void paintKnob(HDC dc, const PixelBox& box, float value, COLORREF colour)
{
    drawArc(dc, box, 1.0, kArcWidth, palette::kTrack);
    drawArc(dc, box, value, kArcWidth, colour);
    const double centreX = (box.left + box.right - 1) / 2.0;
    const double centreY = (box.top + box.bottom - 1) / 2.0;
    // The pointer starts 2 pixels off the centre and stops 6 short of the box edge; a value of 0.5
    // points straight up, at 90 degrees.
    const POINT pointer[] = {onCircle(centreX, centreY, 2.0, kKnobStart - kKnobSweep * value),
                             onCircle(centreX, centreY, box.width() / 2.0 - 6.0, kKnobStart - kKnobSweep * value)};
    drawPolyline(dc, pointer, 2, kPointerWidth, palette::kValue);
}

int xAt(const PixelBox& box, double share)
{
    return box.left + static_cast<int>(std::lround(share * box.width()));
}

// A bipolar value fills from its zero, any other from the left.
void paintBar(HDC dc, const PixelBox& box, int parameter, float value, COLORREF colour)
{
    const ParameterInfo& info = parameterInfo(parameter);
    if (info.law == Law::Stepped) {
        const int steps = info.steps;
        const int lit = stepOf(parameter, value);
        // Whole pixels only: 4 steps in 100 pixels get (100 - 6) / 4 = 23 each, leaving 2 pixels
        // bare on the right.
        const int width = (box.width() - (steps - 1) * kStepGap) / steps;
        for (int k = 0; k < steps; ++k) {
            const int left = box.left + k * (width + kStepGap);
            // Steps count from 0, so the first segment is lit even at the lowest setting.
            fillBox(dc, {left, box.top, left + width, box.bottom}, k <= lit ? colour : palette::kTrack);
        }
        return;
    }
    fillBox(dc, box, palette::kTrack);
    // A range of -12 to 12 puts zero at 0.5. A range that doesn't cross zero fills from the left
    // edge.
    const double zero = info.minimum < 0.0 && info.maximum > 0.0 ? -info.minimum / (info.maximum - info.minimum) : 0.0;
    const int from = xAt(box, zero);
    const int to = xAt(box, value);
    // A value below zero lies to the left of it, so the ends are put in order first.
    fillBox(dc, {std::min(from, to), box.top, std::max(from, to), box.bottom}, colour);
    // The zero mark goes on last to stay visible over the fill, and stands out 2 pixels above and
    // below the bar.
    if (zero > 0.0) fillBox(dc, {from, box.top - 2, from + 1, box.bottom + 2}, palette::kName);
}

void paintLamp(HDC dc, const PixelBox& box, int parameter, float value, COLORREF colour)
{
    const bool on = stepOf(parameter, value) == 1;
    drawDisc(dc, box, on ? colour : palette::kLampOff, palette::kBackground);
}

int widthOf(HDC dc, const char* text)
{
    SIZE size{};
    // Measures in the font currently selected into dc, so the caller selects it first. If the
    // measurement fails, the width counts as 0.
    return GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size) ? size.cx : 0;
}

// The value and its unit after it, centred in the box together.
void paintValue(HDC dc, const PixelBox& box, int parameter, float value)
{
    char text[kVstMaxParamStrLen];
    formatValue(parameter, value, text, sizeof text);
    const char* unit = parameterInfo(parameter).label;
    const int valueWidth = widthOf(dc, text);
    const int unitWidth = *unit != 0 ? kUnitGap + widthOf(dc, unit) : 0;
    // In an 80-pixel box, a 30-pixel value with a 14-pixel unit and the gap of 4 starts 16 pixels
    // in. Text wider than the box starts at its left edge instead of outside it.
    const int left = box.left + std::max(0, (box.width() - valueWidth - unitWidth) / 2);
    drawText(dc, {left, box.top, box.right, box.bottom}, text, palette::kValue, DT_LEFT);
    if (*unit != 0)
        drawText(dc, {left + valueWidth + kUnitGap, box.top, box.right, box.bottom}, unit, palette::kUnit, DT_LEFT);
}

} // namespace

void paintHeader(HDC dc, int group, const PaintFonts& fonts)
{
    const PixelBox box = headerBox(group);
    const COLORREF colour = palette::groupColour(group);
    fillBox(dc, box, palette::kHeader);
    fillBox(dc, {box.left, box.bottom - kUnderline, box.right, box.bottom}, colour);
    SelectedObject font(dc, fonts.bold(), false);
    drawText(dc, {box.left, box.top, box.right, box.bottom - kUnderline}, groupName(group), colour, DT_CENTER);
}

void paintCell(HDC dc, int parameter, float value, const PaintFonts& fonts)
{
    const COLORREF colour = palette::groupColour(parameterInfo(parameter).group);
    fillBox(dc, cellBox(parameter), palette::kCell);
    // Selected before paintValue, which both measures and draws with it.
    SelectedObject font(dc, fonts.normal(), false);
    drawText(dc, nameBox(parameter), parameterInfo(parameter).name, palette::kName, DT_LEFT);
    paintValue(dc, valueBox(parameter), parameter, value);
    const PixelBox position = positionBox(parameter);
    switch (positionKind(parameter)) {
    case PositionKind::Knob:
        paintKnob(dc, position, value, colour);
        break;
    case PositionKind::Bar:
        paintBar(dc, position, parameter, value, colour);
        break;
    case PositionKind::Lamp:
        paintLamp(dc, position, parameter, value, colour);
        break;
    }
}

} // namespace tarvine
