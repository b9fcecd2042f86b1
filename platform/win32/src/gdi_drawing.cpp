/*
 * Carries out the GDI drawing and text calls on the surface behind a device context. Each call
 * locks the GDI state, looks up its handles, turns the selected or given pen, brush and font into
 * pixel colours and widths, and passes the work to the surface and font functions. The lock stays
 * held until the pixels are written, so calls from several threads do not interleave. A hollow pen
 * or brush skips its part of the drawing, yet the call still succeeds.
 */
#include "gdi_font.h"
#include "gdi_objects.h"

#include <cstring>
#include <string_view>

using namespace tolvar::win32;

namespace {

// The brush given to a call, or null (with the error set) for anything else.
const GdiObject* brushOf(GdiState& state, HBRUSH handle)
{
    // An unknown handle has already set the error in findObject; the test below gives a live
    // object of another kind, such as a pen, the same error.
    const GdiObject* brush = findObject(state, handle);
    if (brush == nullptr || brush->kind != ObjectKind::Brush) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return brush;
}

// What the DC's pen draws with, or null for the null pen.
const GdiObject* penOf(GdiState& state, const DeviceContext& context)
{
    // The lookup cannot miss: a context starts with a stock pen, and DeleteObject refuses any
    // object that is still selected.
    const GdiObject& pen = state.objects.at(context.pen);
    return pen.hollow ? nullptr : &pen;
}

// Shared body of FillRect and FrameRect, which differ only in the paint function they pass. The
// null brush paints nothing and still answers 1.
int fillWith(HDC hDC, const RECT* lprc, HBRUSH hbr, void (*paint)(Surface&, const RECT&, uint32_t))
{
    GdiState& state = gdiState();
    std::lock_guard<std::mutex> lock(state.mutex);
    DeviceContext* context = findContext(state, hDC);
    const GdiObject* brush = brushOf(state, hbr);
    if (context == nullptr || brush == nullptr || lprc == nullptr)
        return 0;
    if (!brush->hollow)
        paint(*context->surface, *lprc, pixelOf(brush->colour));
    return 1;
}

} // namespace

extern "C" {

// Brushes only: the system colour numbers that Windows also takes are not
// known here.
int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    return fillWith(hDC, lprc, hbr, fillBox);
}

int WINAPI FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    return fillWith(hDC, lprc, hbr, frameBox);
}

BOOL WINAPI LineTo(HDC hdc, int x, int y)
{
    GdiState& state = gdiState();
    std::lock_guard<std::mutex> lock(state.mutex);
    DeviceContext* context = findContext(state, hdc);
    if (context == nullptr)
        return FALSE;
    const POINT to{x, y};
    if (const GdiObject* pen = penOf(state, *context))
        drawLine(*context->surface, context->position, to, Stroke{pixelOf(pen->colour), pen->penWidth});
    // The position moves even with the null pen, so a later LineTo starts from the right place.
    context->position = to;
    return TRUE;
}

// Neither uses nor moves the current position.
BOOL WINAPI Polyline(HDC hdc, const POINT* apt, int cpt)
{
    GdiState& state = gdiState();
    std::lock_guard<std::mutex> lock(state.mutex);
    DeviceContext* context = findContext(state, hdc);
    if (context == nullptr || apt == nullptr || cpt < 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (const GdiObject* pen = penOf(state, *context)) {
        const Stroke stroke{pixelOf(pen->colour), pen->penWidth};
        // With a thin pen each segment omits its end point, which the next segment then draws as
        // its start. Only the last point of the whole line stays unpainted.
        for (int i = 1; i < cpt; ++i)
            drawLine(*context->surface, apt[i - 1], apt[i], stroke);
    }
    return TRUE;
}

// Filled with the DC's brush and outlined with its pen.
BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    GdiState& state = gdiState();
    std::lock_guard<std::mutex> lock(state.mutex);
    DeviceContext* context = findContext(state, hdc);
    if (context == nullptr)
        return FALSE;
    const GdiObject& brush = state.objects.at(context->brush);
    const uint32_t fill = pixelOf(brush.colour);
    const GdiObject* pen = penOf(state, *context);
    // The zeros are mere placeholders: without a pen the call below passes null instead of this
    // stroke.
    const Stroke outline{pen != nullptr ? pixelOf(pen->colour) : 0u, pen != nullptr ? pen->penWidth : 0};
    drawEllipse(*context->surface, RECT{left, top, right, bottom}, brush.hollow ? nullptr : &fill,
                pen != nullptr ? &outline : nullptr);
    return TRUE;
}

// SRCCOPY only.
BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop)
{
    GdiState& state = gdiState();
    std::lock_guard<std::mutex> lock(state.mutex);
    DeviceContext* target = findContext(state, hdc);
    DeviceContext* source = findContext(state, hdcSrc);
    // Negative sizes are refused, not mirrored. A size of zero passes and copies nothing.
    if (target == nullptr || source == nullptr || rop != SRCCOPY || cx < 0 || cy < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    copyBox(*target->surface, POINT{x, y}, *source->surface, RECT{x1, y1, x1 + cx, y1 + cy});
    return TRUE;
}

// One line of text placed in the rectangle, clipped to it unless DT_NOCLIP.
// Answers the height of the text, or with DT_VCENTER or DT_BOTTOM the
// distance from the rectangle's top to the text's bottom.
int WINAPI DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format)
{
    GdiState& state = gdiState();
    std::lock_guard<std::mutex> lock(state.mutex);
    DeviceContext* context = findContext(state, hdc);
    if (context == nullptr || lpchText == nullptr || lprc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A negative count means the text ends at its terminating null; otherwise exactly that many
    // bytes are taken.
    const std::string_view text(lpchText, cchText < 0 ? std::strlen(lpchText) : static_cast<size_t>(cchText));
    const bool bold = state.objects.at(context->font).fontWeight >= FW_BOLD;
    const RECT& area = *lprc;
    const LONG width = textWidth(text, bold);
    LONG x = area.left;
    // For an area from 0 to 100 and a text 40 wide, centring gives x = 30 and right alignment
    // gives x = 60. A text wider than the area starts left of it and is cut by the clip.
    if (format & DT_CENTER)
        x = area.left + (area.right - area.left - width) / 2;
    else if (format & DT_RIGHT)
        x = area.right - width;
    LONG y = area.top;
    // Vertical placement needs DT_SINGLELINE as well. In an area 30 high the centred line starts 9
    // below the top, and the call answers 9 + 12 = 21.
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
        y = area.top + (area.bottom - area.top - kLineHeight) / 2;
    else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
        y = area.bottom - kLineHeight;

    Surface& surface = *context->surface;
    const RECT clip = (format & DT_NOCLIP) ? surface.bounds() : area;
    const RECT box = intersection(RECT{x, y, x + width, y + kLineHeight}, clip);
    // The background goes down before the letters, which it would otherwise paint over, and before
    // the text is recorded, because fillBox drops the records of texts it covers.
    if (context->backMode == OPAQUE)
        fillBox(surface, box, pixelOf(context->backColour));
    drawLetters(surface, x, y, text, bold, pixelOf(context->textColour), clip);
    // The record holds the whole string, even where clipping cut some letters, but its box is the
    // clipped one. Empty text and text wholly off the surface leave no record.
    if (!text.empty() && !isEmpty(intersection(box, surface.bounds())))
        surface.texts.push_back(DrawnText{std::string(text), box});
    return (format & (DT_VCENTER | DT_BOTTOM)) ? y + kLineHeight - area.top : kLineHeight;
}

// The width and line height of the text in the DC's font.
BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl)
{
    GdiState& state = gdiState();
    std::lock_guard<std::mutex> lock(state.mutex);
    DeviceContext* context = findContext(state, hdc);
    if (context == nullptr || psizl == nullptr || c < 0 || (lpString == nullptr && c > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const bool bold = state.objects.at(context->font).fontWeight >= FW_BOLD;
    // A null string gets this far only with a count of 0, and is measured as empty text.
    psizl->cx = textWidth(std::string_view(lpString != nullptr ? lpString : "", static_cast<size_t>(c)), bold);
    psizl->cy = kLineHeight;
    return TRUE;
}

} // extern "C"
