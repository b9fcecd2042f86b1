/*
 * Builds the bitmap and its memory DC together, so that GDI drawing shows up in memory that count
 * reads directly.
 */
#include "dib_canvas.h"

namespace win32_test {

DibCanvas::DibCanvas(int width, int height) : width_(width)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first, so pixel can index by y * width + x: at width 10,
    // (3, 2) is element 23.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    previous_ = SelectObject(dc_, bitmap_);
    bits_ = static_cast<const uint32_t*>(bits);
}

DibCanvas::~DibCanvas()
{
    // GDI does not delete a bitmap still selected into a DC, so the previous one goes back first.
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

int DibCanvas::count(const RECT& box, uint32_t colour) const
{
    int found = 0;
    for (LONG y = box.top; y < box.bottom; ++y)
        for (LONG x = box.left; x < box.right; ++x)
            found += pixel(x, y) == colour ? 1 : 0;
    return found;
}

void DibCanvas::fill(const RECT& box, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc_, &box, brush);
    DeleteObject(brush);
}

} // namespace win32_test
