// Where the editor draws what: the response plot across the top, and below
// it one column per band (and one for the output) headed by the band's name,
// with a cell for each of the band's parameters in table order. Pixels, with
// the editor's top left at 0, 0; right and bottom edges excluded.
#pragma once

#include "parameter_table.h"

namespace tarvine {

struct PixelBox
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

namespace layout {

constexpr int kMargin = 8;
constexpr int kGap = 4;
constexpr int kColumns = kGroupCount;
constexpr int kRows = 4; // the most parameters in one band
constexpr int kCellWidth = 100;
constexpr int kCellHeight = 56;
constexpr int kHeaderHeight = 18;
constexpr int kPlotHeight = 200;

constexpr int kWidth = 2 * kMargin + kColumns * kCellWidth + (kColumns - 1) * kGap;
constexpr int kPlotTop = kMargin;
constexpr int kPlotBottom = kPlotTop + kPlotHeight;
constexpr int kHeaderTop = kPlotBottom + kMargin;
constexpr int kCellsTop = kHeaderTop + kHeaderHeight + kGap;
constexpr int kHeight = kCellsTop + kRows * kCellHeight + (kRows - 1) * kGap + kMargin;

// The plot: 20 Hz to 20 kHz on a log axis, -24 to +24 dB.
constexpr double kLowestFrequency = 20.0;
constexpr double kHighestFrequency = 20000.0;
constexpr double kPlotRangeDb = 24.0;
constexpr int kPlotPadding = 4; // between the range's ends and the plot's edges

} // namespace layout

PixelBox editorBox();
PixelBox plotBox();
// The heading of a group's column.
PixelBox headerBox(int group);
PixelBox cellBox(int parameter);
// The parameter whose cell holds the point, or -1.
int cellAt(int x, int y);

// Plot coordinates, not limited to the plot.
int xOfFrequency(double frequency);
double frequencyOfX(int x);
int yOfDecibels(double decibels);

// The parts of a cell, in editor coordinates.
PixelBox nameBox(int parameter);
PixelBox valueBox(int parameter);
// The knob, the lamp or the bar that shows the parameter's position.
PixelBox positionBox(int parameter);

enum class PositionKind
{
    Knob, // logarithmic: frequencies and Q
    Bar,  // linear and stepped: gains and slopes
    Lamp, // switches
};

PositionKind positionKind(int parameter);

} // namespace tarvine
