/*
 * Rasterises boxes, lines, ellipses and copies onto a surface, and keeps the surface's list of
 * legible texts in step with its pixels. Shapes are clipped to the surface first or rely on plot,
 * which ignores points outside. Filling and copying drop the texts they cover whole, whereas
 * lines, frames and ellipses leave the list alone. Nothing here locks, so callers must keep other
 * threads away from the surfaces meanwhile.
 */
#include "gdi_surface.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace tolvar::win32 {

// Both factors are widened before the multiplication, so the pixel count is not computed in the
// narrower LONG.
Surface::Surface(LONG width, LONG height, bool bottomUp)
    : width_(width), height_(height), bottomUp_(bottomUp),
      pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), 0u)
{
}

// Boxes that do not meet give a result with its edges crossed, such as left 8 and right 5. Test it
// with isEmpty before using its size.
RECT intersection(const RECT& a, const RECT& b)
{
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

bool isEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// Shared edges count as covered, so a box covers itself.
bool covers(const RECT& outer, const RECT& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

namespace {

void hideTextsUnder(Surface& surface, const RECT& box)
{
    auto& texts = surface.texts;
    texts.erase(std::remove_if(texts.begin(), texts.end(),
                               [&box](const DrawnText& text) { return covers(box, text.box); }),
                texts.end());
}

void plotBox(Surface& surface, const RECT& box, uint32_t colour)
{
    const RECT clipped = intersection(box, surface.bounds());
    for (LONG y = clipped.top; y < clipped.bottom; ++y)
        for (LONG x = clipped.left; x < clipped.right; ++x)
            surface.plot(x, y, colour);
}

// A round brush of the stroke's width centred on a point.
void stamp(Surface& surface, LONG x, LONG y, const Stroke& stroke)
{
    const int width = stroke.width;
    if (width <= 1) {
        surface.plot(x, y, stroke.colour);
        return;
    }
    // Pixels count when their distance from the middle of the width by width square is within the
    // radius. For width 4 the middle is 1.5 and the radius 2: a corner gives 4.5 against 4 and is
    // dropped, leaving 12 pixels. An even width has no centre pixel, so they span x - 1 to x + 2.
    const double middle = (width - 1) / 2.0;
    const double radius = width / 2.0;
    for (int j = 0; j < width; ++j)
        for (int i = 0; i < width; ++i) {
            const double dx = i - middle;
            const double dy = j - middle;
            if (dx * dx + dy * dy <= radius * radius)
                surface.plot(x + i - (width - 1) / 2, y + j - (width - 1) / 2, stroke.colour);
        }
}

bool insideEllipse(double x, double y, double radiusX, double radiusY)
{
    // Besides avoiding a division by zero, this leaves no interior when a border is as thick as
    // the radius, so the ellipse becomes all outline.
    if (radiusX <= 0.0 || radiusY <= 0.0)
        return false;
    const double u = x / radiusX;
    const double v = y / radiusY;
    return u * u + v * v <= 1.0;
}

} // namespace

void fillBox(Surface& surface, const RECT& box, uint32_t colour)
{
    const RECT clipped = intersection(box, surface.bounds());
    if (isEmpty(clipped))
        return;
    plotBox(surface, clipped, colour);
    hideTextsUnder(surface, clipped);
}

void frameBox(Surface& surface, const RECT& box, uint32_t colour)
{
    if (isEmpty(box))
        return;
    plotBox(surface, RECT{box.left, box.top, box.right, box.top + 1}, colour);
    plotBox(surface, RECT{box.left, box.bottom - 1, box.right, box.bottom}, colour);
    plotBox(surface, RECT{box.left, box.top, box.left + 1, box.bottom}, colour);
    plotBox(surface, RECT{box.right - 1, box.top, box.right, box.bottom}, colour);
}

void drawLine(Surface& surface, POINT from, POINT to, const Stroke& stroke)
{
    // Bresenham's walk from one end to the other.
    const LONG dx = std::labs(to.x - from.x);
    // Kept negative so that one error term serves both axes. From (0,0) to (3,1), dx is 3, dy is
    // -1 and the error starts at 2; the walk visits (0,0), (1,0), (2,1) and (3,1).
    const LONG dy = -std::labs(to.y - from.y);
    const LONG stepX = from.x < to.x ? 1 : -1;
    const LONG stepY = from.y < to.y ? 1 : -1;
    LONG error = dx + dy;
    LONG x = from.x;
    LONG y = from.y;
    const bool thin = stroke.width <= 1;
    while (true) {
        // Tested before drawing, so a thin line of no length paints nothing, while a wide one
        // stamps its brush once.
        const bool last = x == to.x && y == to.y;
        if (last && thin)
            return;
        stamp(surface, x, y, stroke);
        if (last)
            return;
        // Taken once for both tests: the first changes the error, and a diagonal step needs both
        // judged on the same value.
        const LONG twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

void drawEllipse(Surface& surface, const RECT& box, const uint32_t* fill, const Stroke* outline)
{
    if (isEmpty(box))
        return;
    const double centreX = (box.left + box.right) / 2.0;
    const double centreY = (box.top + box.bottom) / 2.0;
    const double radiusX = (box.right - box.left) / 2.0;
    const double radiusY = (box.bottom - box.top) / 2.0;
    // Without an outline the border is 0, so the inner ellipse equals the outer one and the fill
    // reaches the edge.
    const double border = outline != nullptr ? std::max(outline->width, 1) : 0.0;
    const RECT clipped = intersection(box, surface.bounds());
    for (LONG y = clipped.top; y < clipped.bottom; ++y)
        for (LONG x = clipped.left; x < clipped.right; ++x) {
            // Measured from the pixel's centre, which keeps the shape symmetric. In a 4 by 4 box
            // the centre is 2, so columns 0 and 3 lie at -1.5 and 1.5.
            const double px = x + 0.5 - centreX;
            const double py = y + 0.5 - centreY;
            if (!insideEllipse(px, py, radiusX, radiusY))
                continue;
            const bool inner = insideEllipse(px, py, radiusX - border, radiusY - border);
            if (!inner && outline != nullptr)
                surface.plot(x, y, outline->colour);
            else if (fill != nullptr)
                surface.plot(x, y, *fill);
        }
}

void copyBox(Surface& target, POINT at, const Surface& source, const RECT& box)
{
    // Clip to the source, then to the target, keeping both boxes in step.
    RECT from = intersection(box, source.bounds());
    at.x += from.left - box.left;
    at.y += from.top - box.top;
    RECT to{at.x, at.y, at.x + (from.right - from.left), at.y + (from.bottom - from.top)};
    const RECT clippedTo = intersection(to, target.bounds());
    // Whatever the target cut off is cut from the source too. A box from 0 to 10 placed at -3
    // lands on 0 to 7, so the source becomes 3 to 10.
    from.left += clippedTo.left - to.left;
    from.top += clippedTo.top - to.top;
    from.right -= to.right - clippedTo.right;
    from.bottom -= to.bottom - clippedTo.bottom;
    to = clippedTo;
    // Must precede the sizes below, since crossed edges would make them negative. It also keeps
    // the unchecked pixel reads within the source.
    if (isEmpty(to) || isEmpty(from))
        return;

    const LONG width = to.right - to.left;
    const LONG height = to.bottom - to.top;
    // All pixels are read before any is written, so overlapping boxes on one surface copy
    // correctly.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y * width + x)] = source.pixel(from.left + x, from.top + y);
    // Texts are collected before the target's list changes, as it may be the very list being read.
    // Those only partly inside the copied box are not carried over.
    std::vector<DrawnText> moved;
    for (const DrawnText& text : source.texts)
        if (covers(from, text.box)) {
            DrawnText shifted = text;
            const LONG offsetX = to.left - from.left;
            const LONG offsetY = to.top - from.top;
            shifted.box = RECT{text.box.left + offsetX, text.box.top + offsetY, text.box.right + offsetX,
                               text.box.bottom + offsetY};
            moved.push_back(std::move(shifted));
        }

    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x)
            target.plot(to.left + x, to.top + y, pixels[static_cast<size_t>(y * width + x)]);
    // The moved texts lie within this box, so adding them before this call would erase them again.
    hideTextsUnder(target, to);
    for (DrawnText& text : moved)
        target.texts.push_back(std::move(text));
}

} // namespace tolvar::win32
