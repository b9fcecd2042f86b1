/*
 * Turns parameter numbers, frequencies and levels into pixel positions, and mouse points back into
 * parameters. Cells come from a table built once from the parameters' groups, and the name, value
 * and position boxes are cut out of a cell, so painting and hit testing share one geometry. The
 * plot functions map a logarithmic frequency axis and a linear decibel axis onto the plot box.
 */
#include "editor_layout.h"

#include <array>
#include <cmath>

namespace tarvine {
namespace {

using namespace layout;

struct Slot
{
    int column;
    int row;
};

// Each parameter's place: its group's column, its order within the group.
std::array<Slot, kParameterCount> makeSlots()
{
    std::array<Slot, kParameterCount> slots{};
    std::array<int, kGroupCount> filled{};
    for (int p = 0; p < kParameterCount; ++p) {
        const int group = parameterInfo(p).group;
        // The group's count so far is the row, and then goes up: its third parameter gets row 2,
        // wherever it stands in the table.
        slots[p] = {group, filled[group]++};
    }
    return slots;
}

const std::array<Slot, kParameterCount>& slots()
{
    // Built on the first call and kept, as cellAt may ask for one cell after another.
    static const std::array<Slot, kParameterCount> table = makeSlots();
    return table;
}

int columnLeft(int column)
{
    return kMargin + column * (kCellWidth + kGap);
}

int rowTop(int row)
{
    return kCellsTop + row * (kCellHeight + kGap);
}

PixelBox within(const PixelBox& cell, int left, int top, int right, int bottom)
{
    // Left and right are insets from the cell's own sides, but top and bottom are both measured
    // down from its top.
    return {cell.left + left, cell.top + top, cell.right - right, cell.top + bottom};
}

constexpr int kKnobSize = 30;
constexpr int kLampSize = 16;

} // namespace

PixelBox editorBox()
{
    return {0, 0, kWidth, kHeight};
}

PixelBox plotBox()
{
    return {kMargin, kPlotTop, kWidth - kMargin, kPlotBottom};
}

PixelBox headerBox(int group)
{
    const int left = columnLeft(group);
    return {left, kHeaderTop, left + kCellWidth, kHeaderTop + kHeaderHeight};
}

PixelBox cellBox(int parameter)
{
    const Slot& slot = slots()[parameter];
    const int left = columnLeft(slot.column);
    const int top = rowTop(slot.row);
    return {left, top, left + kCellWidth, top + kCellHeight};
}

int cellAt(int x, int y)
{
    // Points in the gaps, the headings or the plot match no cell.
    for (int p = 0; p < kParameterCount; ++p)
        if (cellBox(p).contains(x, y)) return p;
    return -1;
}

int xOfFrequency(double frequency)
{
    const PixelBox plot = plotBox();
    // Equal ratios take equal widths: 200 Hz is one of three decades up, so a third of 827 columns
    // puts it at 8 + 276 = 284. The frequency must be above zero.
    const double share = std::log(frequency / kLowestFrequency) / std::log(kHighestFrequency / kLowestFrequency);
    // Width less one puts 20 kHz in the last column, not on the excluded right edge.
    return plot.left + static_cast<int>(std::lround(share * (plot.width() - 1)));
}

double frequencyOfX(int x)
{
    const PixelBox plot = plotBox();
    const double share = static_cast<double>(x - plot.left) / (plot.width() - 1);
    return kLowestFrequency * std::pow(kHighestFrequency / kLowestFrequency, share);
}

int yOfDecibels(double decibels)
{
    const PixelBox plot = plotBox();
    const double middle = (plot.top + plot.bottom) / 2.0;
    // (200 - 8) / 48 gives 4 pixels per dB, so +6 dB lies 24 pixels above the middle at 108, at y
    // 84.
    const double perDb = (plot.height() - 2 * kPlotPadding) / (2.0 * kPlotRangeDb);
    return static_cast<int>(std::lround(middle - decibels * perDb));
}

PositionKind positionKind(int parameter)
{
    const ParameterInfo& info = parameterInfo(parameter);
    // Tested first, so a switch is a lamp whatever its law.
    if (info.style == TextStyle::Switch) return PositionKind::Lamp;
    return info.law == Law::Logarithmic ? PositionKind::Knob : PositionKind::Bar;
}

// Name along the top. A knob or lamp sits at the left with the value beside
// it; a bar runs along the bottom with the value above it.
PixelBox nameBox(int parameter)
{
    return within(cellBox(parameter), 5, 3, 5, 16);
}

PixelBox valueBox(int parameter)
{
    const PixelBox cell = cellBox(parameter);
    switch (positionKind(parameter)) {
    case PositionKind::Knob:
    case PositionKind::Lamp:
        return within(cell, 8 + kKnobSize, 18, 5, 50);
    case PositionKind::Bar:
        break;
    }
    return within(cell, 5, 17, 5, 33);
}

PixelBox positionBox(int parameter)
{
    const PixelBox cell = cellBox(parameter);
    switch (positionKind(parameter)) {
    case PositionKind::Knob:
        return within(cell, 6, 19, kCellWidth - 6 - kKnobSize, 19 + kKnobSize);
    case PositionKind::Lamp: {
        // Centres the lamp in the square a knob would fill: 6 + 7 = 13 from the left and 100 - 13
        // - 16 = 71 from the right leave 16 pixels.
        const int inset = 6 + (kKnobSize - kLampSize) / 2;
        const int top = 19 + (kKnobSize - kLampSize) / 2;
        return within(cell, inset, top, kCellWidth - inset - kLampSize, top + kLampSize);
    }
    case PositionKind::Bar:
        break;
    }
    return within(cell, 6, 38, 6, 48);
}

} // namespace tarvine
