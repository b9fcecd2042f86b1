/*
 * Draws the editor's basic shapes and text with GDI objects made for each call, and creates the
 * two fonts that the painters select themselves.
 */
#include "gdi_tools.h"

namespace tarvine {
namespace {

constexpr int kTextHeight = -11; // pixels from cap to descender
constexpr char kFace[] = "Tahoma";

HFONT makeFont(int weight)
{
    return CreateFontA(kTextHeight, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, kFace);
}

} // namespace

PaintFonts::PaintFonts() : normal_(makeFont(FW_NORMAL)), bold_(makeFont(FW_BOLD)) {}

PaintFonts::~PaintFonts()
{
    // Take the fonts out of any DC before this runs, as GDI does not delete a font that is still
    // selected.
    if (normal_ != nullptr) DeleteObject(normal_);
    if (bold_ != nullptr) DeleteObject(bold_);
}

void fillBox(HDC dc, const PixelBox& box, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    if (brush == nullptr) return;
    const RECT rect = toRect(box);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void drawText(HDC dc, const PixelBox& box, const char* text, COLORREF colour, UINT alignment)
{
    RECT rect = toRect(box);
    SetTextColor(dc, colour);
    // DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand from
    // turning into an underline.
    DrawTextA(dc, text, -1, &rect, alignment | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void drawPolyline(HDC dc, const POINT* points, int count, int width, COLORREF colour)
{
    if (count < 2) return;
    SelectedObject pen(dc, CreatePen(PS_SOLID, width, colour));
    Polyline(dc, points, count);
}

void drawDisc(HDC dc, const PixelBox& box, COLORREF fill, COLORREF outline)
{
    SelectedObject pen(dc, CreatePen(PS_SOLID, 1, outline));
    SelectedObject brush(dc, CreateSolidBrush(fill));
    // GDI leaves out the right and bottom edges, so a box from 0 to 9 gives a disc 9 pixels wide.
    Ellipse(dc, box.left, box.top, box.right, box.bottom);
}

} // namespace tarvine
