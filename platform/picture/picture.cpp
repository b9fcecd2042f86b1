#include "picture.h"

#include <cstring>

namespace tolvar::picture {
namespace {

// The window's client area as a 32-bit top-down DIB selected into a memory
// DC, filled by draw; the pixels are read once draw has returned.
Picture capture(HWND window, const std::function<void(HDC, const RECT&)>& draw,
                const std::function<void(HDC)>& whileDrawn)
{
    Picture picture;
    RECT client{};
    if (!GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) return picture;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) return picture;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap != nullptr && bits != nullptr) {
        HGDIOBJ previous = SelectObject(dc, bitmap);
        draw(dc, client);
        GdiFlush(); // real GDI may still hold drawing back
        picture.width = client.right;
        picture.height = client.bottom;
        picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
        std::memcpy(picture.pixels.data(), bits, picture.pixels.size() * sizeof picture.pixels[0]);
        for (std::uint32_t& pixel : picture.pixels) pixel &= 0x00FFFFFFu; // the unused byte is not ours to read
        if (whileDrawn) whileDrawn(dc);
        SelectObject(dc, previous);
    }
    if (bitmap != nullptr) DeleteObject(bitmap);
    DeleteDC(dc);
    return picture;
}

} // namespace

Picture printClient(HWND window, const std::function<void(HDC)>& whileDrawn)
{
    return capture(
        window,
        [window](HDC dc, const RECT&) {
            SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        },
        whileDrawn);
}

Picture readWindow(HWND window)
{
    return capture(
        window,
        [window](HDC dc, const RECT& client) {
            HDC own = GetDC(window);
            if (own == nullptr) return;
            BitBlt(dc, 0, 0, client.right, client.bottom, own, 0, 0, SRCCOPY);
            ReleaseDC(window, own);
        },
        {});
}

} // namespace tolvar::picture
