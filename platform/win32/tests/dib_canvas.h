// A 32-bit top-down DIB section selected into a memory DC: what a test
// draws into and reads back pixel by pixel.
#ifndef TOLVAR_WIN32_DIB_CANVAS_H
#define TOLVAR_WIN32_DIB_CANVAS_H

#include <windows.h>

#include <cstdint>

namespace win32_test {

class DibCanvas {
public:
    DibCanvas(int width, int height);
    ~DibCanvas();
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    // 0x00RRGGBB.
    uint32_t pixel(int x, int y) const { return bits_[y * width_ + x]; }
    // Pixels of one colour within [left, right) x [top, bottom).
    int count(const RECT& box, uint32_t colour) const;
    void fill(const RECT& box, COLORREF colour);

private:
    int width_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
    const uint32_t* bits_;
};

constexpr uint32_t pixelFor(COLORREF colour)
{
    return (static_cast<uint32_t>(GetRValue(colour)) << 16) | (static_cast<uint32_t>(GetGValue(colour)) << 8) |
           GetBValue(colour);
}

} // namespace win32_test

#endif
