// What the editor shows: the picture it prints into a bitmap, and the texts
// it writes there with the place each starts at. The texts come from the
// Win32 subset's records here and from a recording metafile on Windows, so
// the same tests read both.
#pragma once

#include "GdiObjects.h"

#include <editor_layout.h>
#include <picture.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace eqtest {

struct ShownText
{
    std::string text;
    POINT topLeft;
};

struct EditorView
{
    tolvar::picture::Picture picture;
    std::vector<ShownText> texts;

    std::uint32_t at(int x, int y) const { return picture.at(x, y); }
    // The texts that start inside the box, in the order they were written.
    std::vector<std::string> textsIn(const tarvine::PixelBox& box) const;
    // Pixels of one colour inside the box.
    int count(const tarvine::PixelBox& box, std::uint32_t colour) const;
    // The top row in column x within the box that has the colour, or -1.
    int topmost(int x, const tarvine::PixelBox& box, std::uint32_t colour) const;
    // Whether every pixel in the box is the same in both.
    bool sameIn(const EditorView& other, const tarvine::PixelBox& box) const;
};

EditorView viewOf(HWND editor);

constexpr std::uint32_t pixelOf(COLORREF colour)
{
    return static_cast<std::uint32_t>(GetRValue(colour)) << 16 | static_cast<std::uint32_t>(GetGValue(colour)) << 8 |
           GetBValue(colour);
}

using tolvartesting::gdiObjectsInUse;

} // namespace eqtest
