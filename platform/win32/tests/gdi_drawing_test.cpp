// What GDI's drawing calls put into a bitmap, read back from a DIB section.
#include "dib_canvas.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <win32_testing.h>
#endif

#include <string>
#include <vector>

using namespace win32_test;

namespace {

// A COLORREF keeps red in its lowest byte, while a 32-bit DIB pixel keeps blue there. Expected
// colours therefore go through pixelFor before they are compared with pixels.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Selects a new object into a DC and puts the old one back at the end.
class Selected {
public:
    // Takes over the object: the destructor deletes it, so the caller keeps no handle of its own.
    // SelectObject answers with the object of the same kind that the DC held until now.
    Selected(HDC dc, HGDIOBJ object) : dc_(dc), object_(object), previous_(SelectObject(dc, object)) {}
    ~Selected()
    {
        // The old object has to go back first, because DeleteObject refuses an object that is
        // still selected into a DC.
        SelectObject(dc_, previous_);
        DeleteObject(object_);
    }

private:
    HDC dc_;
    HGDIOBJ object_;
    HGDIOBJ previous_;
};

TEST(GdiDrawing, FillRectCoversItsBoxWithoutRightAndBottomEdges)
{
    DibCanvas canvas(10, 10);
    canvas.fill(RECT{2, 3, 5, 7}, kRed);
    // Columns 2 to 4 and rows 3 to 6 are filled, 3 by 4 pixels. The last one inside is (4, 6); x =
    // 5 and y = 7 are already outside.
    EXPECT_EQ(canvas.count(RECT{0, 0, 10, 10}, pixelFor(kRed)), 3 * 4);
    EXPECT_EQ(canvas.pixel(2, 3), pixelFor(kRed));
    EXPECT_EQ(canvas.pixel(4, 6), pixelFor(kRed));
    EXPECT_EQ(canvas.pixel(5, 6), 0u);
    EXPECT_EQ(canvas.pixel(4, 7), 0u);
}

TEST(GdiDrawing, DrawingPastTheEdgeIsCutOff)
{
    DibCanvas canvas(4, 4);
    canvas.fill(RECT{-5, -5, 2, 20}, kRed);
    // Of the box only columns 0 and 1 lie on the canvas, over its four rows, which makes 8 pixels.
    EXPECT_EQ(canvas.count(RECT{0, 0, 4, 4}, pixelFor(kRed)), 2 * 4);
    Selected pen(canvas.dc(), CreatePen(PS_SOLID, 3, kBlue));
    MoveToEx(canvas.dc(), -100, 1, nullptr);
    // Both ends lie far outside a canvas 4 pixels wide, and the pen is 3 wide. Only the success of
    // the call is checked, not the pixels.
    EXPECT_TRUE(LineTo(canvas.dc(), 100, 1));
}

TEST(GdiDrawing, NullBrushAndNullPenLeaveNoMark)
{
    DibCanvas canvas(10, 10);
    RECT box{0, 0, 10, 10};
    // Filling with the null brush counts as a success although no pixel changes.
    EXPECT_NE(FillRect(canvas.dc(), &box, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 0);
    HGDIOBJ pen = SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    HGDIOBJ brush = SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
    Ellipse(canvas.dc(), 0, 0, 10, 10);
    MoveToEx(canvas.dc(), 0, 0, nullptr);
    LineTo(canvas.dc(), 9, 9);
    // The canvas starts out as zeros, so 100 zero pixels mean that the fill, the ellipse and the
    // line all left it alone.
    EXPECT_EQ(canvas.count(box, 0u), 100);
    SelectObject(canvas.dc(), pen);
    SelectObject(canvas.dc(), brush);
}

TEST(GdiDrawing, FrameRectDrawsTheInnerBorder)
{
    DibCanvas canvas(10, 10);
    HBRUSH brush = CreateSolidBrush(kRed);
    RECT box{1, 1, 6, 5};
    FrameRect(canvas.dc(), &box, brush);
    // FillRect and FrameRect take the brush as an argument and do not leave it selected, so it can
    // be deleted straight after the call.
    DeleteObject(brush);
    // The box is 5 wide and 4 high: two full rows of 5, and between them two rows with one pixel
    // at each side, 14 in all.
    EXPECT_EQ(canvas.count(RECT{0, 0, 10, 10}, pixelFor(kRed)), 2 * 5 + 2 * 2);
    EXPECT_EQ(canvas.pixel(5, 4), pixelFor(kRed));
    EXPECT_EQ(canvas.pixel(3, 3), 0u);
}

TEST(GdiDrawing, LineToLeavesItsEndPointOutAndMovesOn)
{
    DibCanvas canvas(10, 10);
    Selected pen(canvas.dc(), CreatePen(PS_SOLID, 1, kRed));
    POINT previous{};
    MoveToEx(canvas.dc(), 1, 1, nullptr);
    LineTo(canvas.dc(), 6, 1);
    // MoveToEx hands back the position it replaces, which is how the test sees where LineTo left
    // it.
    MoveToEx(canvas.dc(), 2, 4, &previous);
    EXPECT_EQ(previous.x, 6);
    EXPECT_EQ(previous.y, 1);
    LineTo(canvas.dc(), 2, 8);
    // The first line covers x = 1 to 5 and the second y = 4 to 7. Each stops one short of the end
    // it was given.
    EXPECT_EQ(canvas.count(RECT{0, 0, 10, 10}, pixelFor(kRed)), 5 + 4);
    EXPECT_EQ(canvas.pixel(1, 1), pixelFor(kRed));
    EXPECT_EQ(canvas.pixel(6, 1), 0u);
    EXPECT_EQ(canvas.pixel(2, 8), 0u);
}

TEST(GdiDrawing, PolylineJoinsItsPointsWithoutUsingThePosition)
{
    DibCanvas canvas(10, 10);
    Selected pen(canvas.dc(), CreatePen(PS_SOLID, 1, kRed));
    // The position is parked far from the points, so a line drawn from it, or a position moved by
    // Polyline, would show up below.
    MoveToEx(canvas.dc(), 9, 9, nullptr);
    const POINT points[] = {{1, 1}, {5, 1}, {5, 5}};
    EXPECT_TRUE(Polyline(canvas.dc(), points, 3));
    // One point makes no line; at least two are needed.
    EXPECT_FALSE(Polyline(canvas.dc(), points, 1));
    // The first line gives x = 1 to 4 and the second y = 1 to 4 at x = 5. The last point, (5, 5),
    // stays blank as with LineTo.
    EXPECT_EQ(canvas.count(RECT{0, 0, 10, 10}, pixelFor(kRed)), 4 + 4);
    EXPECT_EQ(canvas.pixel(5, 1), pixelFor(kRed)) << "the corner is the next line's start";
    POINT position{};
    MoveToEx(canvas.dc(), 0, 0, &position);
    EXPECT_EQ(position.x, 9);
    EXPECT_EQ(position.y, 9);
}

TEST(GdiDrawing, AWidePenIsThickAndReachesTheEnd)
{
    DibCanvas canvas(20, 20);
    Selected pen(canvas.dc(), CreatePen(PS_SOLID, 3, kRed));
    MoveToEx(canvas.dc(), 5, 10, nullptr);
    LineTo(canvas.dc(), 15, 10);
    // A pen 3 wide is centred on the line, so at y = 10 it covers rows 9 to 11.
    for (int y : {9, 10, 11})
        EXPECT_EQ(canvas.pixel(10, y), pixelFor(kRed)) << y;
    EXPECT_EQ(canvas.pixel(10, 8), 0u);
    EXPECT_EQ(canvas.pixel(10, 12), 0u);
    // Unlike the line one pixel wide, a wide one covers its end point, because its cap extends
    // around it.
    EXPECT_EQ(canvas.pixel(15, 10), pixelFor(kRed));
}

TEST(GdiDrawing, EllipseIsFilledWithTheBrushAndOutlinedWithThePenInsideItsBox)
{
    DibCanvas canvas(30, 30);
    // Both guards are declared after the canvas and so are destroyed before it, putting the old
    // objects back while the canvas still exists.
    Selected pen(canvas.dc(), CreatePen(PS_SOLID, 1, kRed));
    Selected brush(canvas.dc(), CreateSolidBrush(kBlue));
    Ellipse(canvas.dc(), 5, 5, 25, 15);
    EXPECT_EQ(canvas.pixel(15, 10), pixelFor(kBlue));
    // The box's right and bottom edges are outside, so the outline touches row 5 at the top and
    // column 5 at the left, each checked halfway along its side.
    EXPECT_EQ(canvas.pixel(15, 5), pixelFor(kRed));
    EXPECT_EQ(canvas.pixel(5, 10), pixelFor(kRed));
    EXPECT_EQ(canvas.pixel(5, 5), 0u) << "the box's corner lies outside";
    // Rows 0 to 4 and 15 to 29 are 20 rows of 30 pixels that must stay untouched; the next check
    // does the same for 5 columns on either side.
    EXPECT_EQ(canvas.count(RECT{0, 0, 30, 5}, 0u) + canvas.count(RECT{0, 15, 30, 30}, 0u), 30 * 20);
    EXPECT_EQ(canvas.count(RECT{0, 0, 5, 30}, 0u) + canvas.count(RECT{25, 0, 30, 30}, 0u), 2 * 5 * 30);
}

TEST(GdiDrawing, BitBltCopiesABoxAndKeepsToBothBitmaps)
{
    DibCanvas source(10, 10);
    DibCanvas target(10, 10);
    source.fill(RECT{0, 0, 10, 10}, kRed);
    source.fill(RECT{2, 2, 4, 4}, kBlue);
    // Source (1, 1) lands on target (6, 6), an offset of 5 each way. The blue pixel at (2, 2)
    // therefore arrives at (7, 7), and (9, 9) shows the red source (4, 4).
    EXPECT_TRUE(BitBlt(target.dc(), 6, 6, 4, 4, source.dc(), 1, 1, SRCCOPY));
    EXPECT_EQ(target.pixel(6, 6), pixelFor(kRed));
    EXPECT_EQ(target.pixel(7, 7), pixelFor(kBlue));
    EXPECT_EQ(target.pixel(9, 9), pixelFor(kRed));
    EXPECT_EQ(target.count(RECT{0, 0, 10, 10}, 0u), 100 - 16);
    // Here the offset is -2: target (0, 0) shows the blue source (2, 2) and target (2, 2) the red
    // source (4, 4). The box ends before (3, 3), which keeps its zero.
    EXPECT_TRUE(BitBlt(target.dc(), -2, -2, 5, 5, source.dc(), 0, 0, SRCCOPY)) << "cut at the target's edge";
    EXPECT_EQ(target.pixel(0, 0), pixelFor(kBlue));
    EXPECT_EQ(target.pixel(2, 2), pixelFor(kRed));
    EXPECT_EQ(target.pixel(3, 3), 0u);
#ifndef _WIN32
    // The subset copies only; real GDI has every raster operation.
    EXPECT_FALSE(BitBlt(target.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 0x00EE0086));
#endif
}

TEST(GdiDrawing, BitBltWithinOneBitmapMovesOverlappingPixels)
{
    DibCanvas canvas(10, 1);
    for (int x = 0; x < 5; ++x)
        canvas.fill(RECT{x, 0, x + 1, 1}, RGB(0, 0, x + 1));
    // Pixels 0 to 4 hold 1 to 5 and move two to the right, onto some that are still to be read. A
    // plain copy from left to right would leave 1, 2, 1, 2, 1 instead of 1, 2, 3, 4, 5.
    BitBlt(canvas.dc(), 2, 0, 5, 1, canvas.dc(), 0, 0, SRCCOPY);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(canvas.pixel(x + 2, 0), static_cast<uint32_t>(x + 1)) << x;
}

TEST(GdiText, DrawsInTheTextColourAndOnlyAnOpaqueBackgroundIsFilled)
{
    DibCanvas canvas(60, 20);
    canvas.fill(RECT{0, 0, 60, 20}, kBlue);
    SetTextColor(canvas.dc(), kRed);
    RECT area{0, 0, 60, 20};
    SetBkMode(canvas.dc(), TRANSPARENT);
    DrawTextA(canvas.dc(), "Hi", -1, &area, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_GT(canvas.count(area, pixelFor(kRed)), 0);
    // In transparent mode only the letters' pixels are written, so the white background colour
    // must not appear on the blue.
    EXPECT_EQ(canvas.count(area, pixelFor(kWhite)), 0);
    SetBkMode(canvas.dc(), OPAQUE); // a DC starts opaque, on white
    RECT right{30, 0, 60, 20};
    DrawTextA(canvas.dc(), "Hi", -1, &right, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_GT(canvas.count(right, pixelFor(kWhite)), 0);
}

#ifndef _WIN32
// The subset's own text: one small bitmap face whatever font is asked for,
// and a record of each text drawn that its test hooks read. Real GDI draws
// in real faces and keeps no such record; the editor's tests read its texts
// from a metafile there.
struct Text {
    std::string text;
    // The box as drawn: cut to the rectangle unless DT_NOCLIP is given, and shifted along when
    // BitBlt carries the text to another DC.
    RECT box;
};

// Reads the record in drawing order. Each text is copied into a string at once, so the result does
// not hang on the hook's own storage.
std::vector<Text> textsOn(HDC dc)
{
    std::vector<Text> texts;
    for (int i = 0; i < Win32Testing_GetTextCount(dc); ++i) {
        RECT box{};
        const char* text = Win32Testing_GetText(dc, i, &box);
        texts.push_back({text, box});
    }
    return texts;
}

struct TextPlacement {
    const char* name;
    // Holds the alignment only. The test adds DT_SINGLELINE, without which DT_VCENTER and
    // DT_BOTTOM have no effect, and DT_NOPREFIX.
    UINT format;
    LONG left; // of the recorded box, the text being 19 wide and the line 12 high
    LONG top;
};

class DrawTextPlacement : public testing::TestWithParam<TextPlacement> {};

TEST_P(DrawTextPlacement, PlacesTheLineInItsRectangle)
{
    const TextPlacement& c = GetParam();
    DibCanvas canvas(100, 60);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), kRed);
    RECT area{10, 10, 90, 50};
    DrawTextA(canvas.dc(), "ABC", -1, &area, c.format | DT_SINGLELINE | DT_NOPREFIX);
    const std::vector<Text> texts = textsOn(canvas.dc());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "ABC");
    EXPECT_EQ(texts[0].box.left, c.left);
    EXPECT_EQ(texts[0].box.top, c.top);
    // Three letters of 5 pixels with a gap of 1 between neighbours make 17.
    EXPECT_EQ(texts[0].box.right - texts[0].box.left, 3 * 5 + 2 * 1);
    EXPECT_EQ(texts[0].box.bottom - texts[0].box.top, 12);
    const RECT box = texts[0].box;
    EXPECT_GT(canvas.count(box, pixelFor(kRed)), 0) << "letters were drawn";
    // Equal counts for the whole canvas and for the box mean that no red pixel lies elsewhere.
    EXPECT_EQ(canvas.count(RECT{0, 0, 100, 60}, pixelFor(kRed)), canvas.count(box, pixelFor(kRed)))
        << "and nothing outside the box";
}

// The rectangle runs from (10, 10) to (90, 50), so 80 by 40 pixels surround a text of 17 by 12.
// Centred, it starts at 10 + 31 = 41, the half pixel being dropped, and at 10 + 14 = 24; at the
// bottom right it starts at (73, 38).
const TextPlacement kTextPlacements[] = {
    {"TopLeft", DT_LEFT | DT_TOP, 10, 10},
    {"Centred", DT_CENTER | DT_VCENTER, 10 + (80 - 17) / 2, 10 + (40 - 12) / 2},
    {"BottomRight", DT_RIGHT | DT_BOTTOM, 90 - 17, 50 - 12},
};

INSTANTIATE_TEST_SUITE_P(Cases, DrawTextPlacement, testing::ValuesIn(kTextPlacements),
                         [](const testing::TestParamInfo<TextPlacement>& info) {
                             return std::string(info.param.name);
                         });

TEST(GdiText, IsCutToItsRectangleUnlessToldNot)
{
    DibCanvas canvas(60, 20);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), kRed);
    RECT narrow{0, 0, 8, 20};
    DrawTextA(canvas.dc(), "WWWW", -1, &narrow, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(canvas.count(RECT{8, 0, 60, 20}, pixelFor(kRed)), 0);
    // The record holds the cut box, not the full width of the four letters.
    EXPECT_EQ(textsOn(canvas.dc()).at(0).box.right, 8);
    DrawTextA(canvas.dc(), "WWWW", -1, &narrow, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    EXPECT_GT(canvas.count(RECT{8, 0, 60, 20}, pixelFor(kRed)), 0);
}

TEST(GdiText, BoldIsWider)
{
    DibCanvas canvas(100, 40);
    SetBkMode(canvas.dc(), TRANSPARENT);
    RECT top{0, 0, 100, 20};
    RECT bottom{0, 20, 100, 40};
    DrawTextA(canvas.dc(), "Gain", -1, &top, DT_SINGLELINE | DT_NOPREFIX);
    // A negative height asks for the size of the characters rather than of the whole line cell.
    HFONT bold = CreateFontA(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Tahoma");
    HGDIOBJ previous = SelectObject(canvas.dc(), bold);
    DrawTextA(canvas.dc(), "Gain", -1, &bottom, DT_SINGLELINE | DT_NOPREFIX);
    // The font has to leave the DC before it can be deleted.
    SelectObject(canvas.dc(), previous);
    DeleteObject(bold);
    const std::vector<Text> texts = textsOn(canvas.dc());
    ASSERT_EQ(texts.size(), 2u);
    // Each of the four letters grows by one pixel when bold.
    EXPECT_EQ(texts[1].box.right - texts[1].box.left, texts[0].box.right - texts[0].box.left + 4);
}

TEST(GdiText, TheExtentIsWhatDrawingTheTextTakes)
{
    DibCanvas canvas(200, 20);
    const char text[] = "Low Shelf 1.25 kHz";
    SIZE size{};
    // The length is passed as a count, here all 18 characters, and is not taken from the
    // terminating null.
    ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc(), text, 18, &size));
    RECT area{0, 0, 200, 20};
    DrawTextA(canvas.dc(), text, -1, &area, DT_SINGLELINE | DT_NOPREFIX);
    const std::vector<Text> texts = textsOn(canvas.dc());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(size.cx, texts[0].box.right - texts[0].box.left);
    EXPECT_EQ(size.cy, texts[0].box.bottom - texts[0].box.top);
    ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc(), text, 3, &size));
    // The letters take 5, 4 and 5 pixels and the two gaps 1 each, 16 together.
    EXPECT_EQ(size.cx, 5 + 4 + 5 + 2) << "only the first three letters";
    ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc(), text, 0, &size));
    EXPECT_EQ(size.cx, 0);
    EXPECT_FALSE(GetTextExtentPoint32A(canvas.dc(), text, 3, nullptr));
}

TEST(GdiText, ATextPaintedOverWholeIsGoneAndOnePartlyCoveredStays)
{
    DibCanvas canvas(100, 40);
    RECT first{0, 0, 100, 20};
    RECT second{0, 20, 100, 40};
    DrawTextA(canvas.dc(), "one", -1, &first, DT_SINGLELINE | DT_NOPREFIX);
    DrawTextA(canvas.dc(), "two", -1, &second, DT_SINGLELINE | DT_NOPREFIX);
    // A line is 12 high, so this fill covers the box of "one" exactly, and its record goes. The
    // next covers only the first five columns of "two", which is not enough to drop it.
    canvas.fill(RECT{0, 0, 100, 12}, kBlue);
    canvas.fill(RECT{0, 20, 5, 40}, kBlue);
    const std::vector<Text> texts = textsOn(canvas.dc());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "two");
}

TEST(GdiText, BitBltCarriesTheTextsItCopiesWhole)
{
    DibCanvas source(100, 40);
    DibCanvas target(100, 40);
    RECT lower{0, 10, 100, 30};
    RECT upper{0, 0, 100, 20};
    DrawTextA(source.dc(), "moved", -1, &lower, DT_SINGLELINE | DT_NOPREFIX);
    DrawTextA(target.dc(), "covered", -1, &upper, DT_SINGLELINE | DT_NOPREFIX);
    // Source row 5 becomes target row 0, so the text that starts at row 10 arrives at row 5. The
    // 30 copied rows also paint over the whole of "covered", which drops it from the target's
    // record.
    BitBlt(target.dc(), 0, 0, 100, 30, source.dc(), 0, 5, SRCCOPY);
    const std::vector<Text> texts = textsOn(target.dc());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "moved");
    EXPECT_EQ(texts[0].box.top, 5);
}

#endif

} // namespace
