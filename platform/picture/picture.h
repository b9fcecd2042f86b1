// A window's client area as a picture: what the window draws when asked to
// print itself into a 32-bit bitmap (WM_PRINTCLIENT), or what its paints
// left in its own DC. Only real Win32 calls, so it reads our own subset and
// real GDI alike.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace tolvar::picture {

struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB, top row first

    bool empty() const { return pixels.empty(); }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// whileDrawn, if given, sees the DC the window drew into before it goes.
// Empty when the window has no client area or the bitmap cannot be made.
Picture printClient(HWND window, const std::function<void(HDC)>& whileDrawn = {});

// What the window's own DC holds now, as its last paints left it.
Picture readWindow(HWND window);

} // namespace tolvar::picture
