// Small helpers over GDI for the editor's painters: objects that are
// selected into a DC for one stretch of painting and then put back and
// deleted, and boxes drawn in one call.
#pragma once

#include "editor_layout.h"

#include <windows.h>

namespace tarvine {

inline RECT toRect(const PixelBox& box)
{
    return RECT{box.left, box.top, box.right, box.bottom};
}

// Selects an object into a DC until it goes out of scope; then the DC gets
// its previous object back and the object is deleted, unless it is a stock
// object.
class SelectedObject
{
public:
    SelectedObject(HDC dc, HGDIOBJ object, bool owned = true)
        : dc_(dc), object_(object), owned_(owned), previous_(object != nullptr ? SelectObject(dc, object) : nullptr)
    {
    }
    ~SelectedObject()
    {
        if (previous_ != nullptr) SelectObject(dc_, previous_);
        if (owned_ && object_ != nullptr) DeleteObject(object_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ object_;
    bool owned_;
    HGDIOBJ previous_;
};

// The two faces the editor writes in, made for one paint.
class PaintFonts
{
public:
    PaintFonts();
    ~PaintFonts();
    PaintFonts(const PaintFonts&) = delete;
    PaintFonts& operator=(const PaintFonts&) = delete;

    HFONT normal() const { return normal_; }
    HFONT bold() const { return bold_; }

private:
    HFONT normal_;
    HFONT bold_;
};

void fillBox(HDC dc, const PixelBox& box, COLORREF colour);
// One line of text in the box, in the DC's current font.
void drawText(HDC dc, const PixelBox& box, const char* text, COLORREF colour, UINT alignment);
// A polyline with a pen of its own.
void drawPolyline(HDC dc, const POINT* points, int count, int width, COLORREF colour);
// An ellipse filling the box, outlined in outline one pixel wide.
void drawDisc(HDC dc, const PixelBox& box, COLORREF fill, COLORREF outline);

} // namespace tarvine
