// The editor's colours: a dark face, each band in a colour of its own that
// its column heading, its controls and its marker on the curve share.
#pragma once

#include "parameter_table.h"

#include <windows.h>

namespace tarvine::palette {

constexpr COLORREF kBackground = RGB(0x1E, 0x22, 0x27);
constexpr COLORREF kCell = RGB(0x2A, 0x2F, 0x36);
constexpr COLORREF kHeader = RGB(0x25, 0x2A, 0x30);
constexpr COLORREF kPlot = RGB(0x14, 0x17, 0x1B);
constexpr COLORREF kGrid = RGB(0x2E, 0x34, 0x3B);
constexpr COLORREF kZeroLine = RGB(0x7A, 0x84, 0x90);
constexpr COLORREF kAxisText = RGB(0x78, 0x80, 0x8A);
constexpr COLORREF kCurve = RGB(0xF4, 0xF4, 0xF4);
constexpr COLORREF kName = RGB(0xA8, 0xB0, 0xBA);
constexpr COLORREF kValue = RGB(0xF0, 0xF0, 0xF0);
constexpr COLORREF kUnit = RGB(0x80, 0x88, 0x92);
constexpr COLORREF kTrack = RGB(0x41, 0x48, 0x51);
constexpr COLORREF kLampOff = RGB(0x3A, 0x40, 0x48);

constexpr COLORREF kGroupColours[kGroupCount] = {
    RGB(0xE0, 0x5A, 0x5A), // low cut
    RGB(0xE8, 0x9A, 0x3C), // low shelf
    RGB(0xE6, 0xD0, 0x4A), // peak 1
    RGB(0x6C, 0xC8, 0x5A), // peak 2
    RGB(0x4A, 0xC0, 0xD0), // peak 3
    RGB(0x5A, 0x8C, 0xE8), // high shelf
    RGB(0xB0, 0x6C, 0xE0), // high cut
    RGB(0xC8, 0xC8, 0xC8), // output
};

inline COLORREF groupColour(int group)
{
    return kGroupColours[group];
}

} // namespace tarvine::palette
