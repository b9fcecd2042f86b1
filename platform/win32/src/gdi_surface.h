// The pixels a device context draws into, and the drawing on them that GDI
// calls come down to. A surface is a bitmap: a memory bitmap, a DIB section
// whose memory the caller reads, or a window's own picture. Coordinates are
// the bitmap's own; everything outside it is left out.
#ifndef TOLVAR_WIN32_GDI_SURFACE_H
#define TOLVAR_WIN32_GDI_SURFACE_H

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tolvar::win32 {

// A text as it was drawn, and the box of pixels it took.
struct DrawnText {
    std::string text;
    RECT box;
};

class Surface {
public:
    // Pixels start black. A bottom-up surface keeps its last row first in
    // memory, as a DIB with a positive height does.
    Surface(LONG width, LONG height, bool bottomUp = false);

    LONG width() const { return width_; }
    LONG height() const { return height_; }
    RECT bounds() const { return RECT{0, 0, width_, height_}; }
    uint32_t* memory() { return pixels_.data(); }

    uint32_t pixel(LONG x, LONG y) const { return pixels_[index(x, y)]; }
    void plot(LONG x, LONG y, uint32_t colour)
    {
        if (x >= 0 && y >= 0 && x < width_ && y < height_)
            pixels_[index(x, y)] = colour;
    }

    // What is legible on the surface: texts not yet painted over whole.
    std::vector<DrawnText> texts;

private:
    size_t index(LONG x, LONG y) const
    {
        const LONG row = bottomUp_ ? height_ - 1 - y : y;
        return static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    }

    LONG width_;
    LONG height_;
    bool bottomUp_;
    std::vector<uint32_t> pixels_; // never resized: a DIB section hands out its address
};

// 0x00BBGGRR as a pixel 0x00RRGGBB.
inline uint32_t pixelOf(COLORREF colour)
{
    return (static_cast<uint32_t>(GetRValue(colour)) << 16) | (static_cast<uint32_t>(GetGValue(colour)) << 8) |
           GetBValue(colour);
}

RECT intersection(const RECT& a, const RECT& b);
bool isEmpty(const RECT& r);
bool covers(const RECT& outer, const RECT& inner);

struct Stroke {
    uint32_t colour;
    int width;
};

// Fills [left, right) x [top, bottom); texts it covers whole are gone.
void fillBox(Surface& surface, const RECT& box, uint32_t colour);
// The inner border of the box, one pixel wide.
void frameBox(Surface& surface, const RECT& box, uint32_t colour);
// A thin stroke (width 1) leaves the end point out, as LineTo does; a wider
// one is a round brush dragged along the line, ends included.
void drawLine(Surface& surface, POINT from, POINT to, const Stroke& stroke);
// The ellipse inscribed in [left, right) x [top, bottom): filled when fill is
// given, outlined inside the box when outline is.
void drawEllipse(Surface& surface, const RECT& box, const uint32_t* fill, const Stroke* outline);
// Copies a box of one surface onto another at a place, texts included; the
// texts it covers whole on the target are gone. The source may be the target.
void copyBox(Surface& target, POINT at, const Surface& source, const RECT& box);

} // namespace tolvar::win32

#endif
