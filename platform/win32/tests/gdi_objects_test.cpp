// GDI objects and DCs: their lifetimes and the rules of selection that
// Windows enforces.
#include "GdiObjects.h"
#include "dib_canvas.h"

#include <gtest/gtest.h>

using namespace win32_test;

namespace {

using tolvartesting::gdiObjectsInUse;

// A positive height describes rows stored bottom-up and a negative one top-down. Fields not set
// here stay zero, which BI_RGB allows for the image size.
BITMAPINFO dibInfo(LONG width, LONG height, WORD bits = 32)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bits;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

TEST(GdiObjects, AnObjectSelectedIntoADcCannotBeDeleted)
{
    // A negative count means there is none to compare, and the check at the end is then left out.
    const int before = gdiObjectsInUse();
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(4, 5, 6));
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 8);
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(brush), static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(bitmap)}) {
        // A new memory DC already holds a default object of each kind, so even the first selection
        // has something to hand back.
        HGDIOBJ previous = SelectObject(dc, object);
        ASSERT_NE(previous, nullptr);
#ifndef _WIN32
        // Windows refuses, as the subset does; Wine deletes the object once
        // it is no longer selected, and answers TRUE.
        EXPECT_FALSE(DeleteObject(object)) << "still selected";
#endif
        EXPECT_EQ(SelectObject(dc, previous), object) << "the answer is what the DC held";
        EXPECT_TRUE(DeleteObject(object));
        EXPECT_FALSE(DeleteObject(object)) << "already gone";
    }
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    if (before >= 0) {
        EXPECT_EQ(gdiObjectsInUse(), before);
    }
}

TEST(GdiObjects, DeletingTheDcReleasesWhatIsSelectedIntoIt)
{
    const int before = gdiObjectsInUse();
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    SelectObject(dc, brush);
    // The brush is still selected at this point. Once the DC is gone nothing holds it, and
    // deleting it succeeds.
    ASSERT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(brush));
    if (before >= 0) {
        EXPECT_EQ(gdiObjectsInUse(), before);
    }
}

TEST(GdiObjects, ABitmapGoesIntoOneMemoryDcAtATime)
{
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(first, 4, 4);
    HGDIOBJ defaultBitmap = SelectObject(first, bitmap);
    EXPECT_NE(defaultBitmap, nullptr);
    // The bitmap is still in the first DC, so the second refuses it and keeps what it had.
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    EXPECT_EQ(SelectObject(first, bitmap), bitmap) << "selecting it again where it is changes nothing";
    HDC window = GetDC(nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(SelectObject(window, bitmap), nullptr) << "a window's DC has no bitmap to exchange";
    EXPECT_EQ(ReleaseDC(nullptr, window), 1);
    SelectObject(first, defaultBitmap);
    EXPECT_NE(SelectObject(second, bitmap), nullptr);
    // The bitmap must leave the second DC before it can be deleted; the default one taken from the
    // first DC takes its place.
    SelectObject(second, defaultBitmap);
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(first);
    DeleteDC(second);
}

TEST(GdiObjects, StockObjectsOutliveDeletion)
{
    for (int index : {NULL_BRUSH, NULL_PEN, SYSTEM_FONT, DEFAULT_GUI_FONT}) {
        HGDIOBJ object = GetStockObject(index);
        ASSERT_NE(object, nullptr) << index;
        // Deleting a stock object answers TRUE but does nothing: the same handle comes back
        // afterwards and can still be selected.
        EXPECT_TRUE(DeleteObject(object));
        EXPECT_EQ(GetStockObject(index), object);
        HDC dc = CreateCompatibleDC(nullptr);
        EXPECT_NE(SelectObject(dc, object), nullptr) << index;
        DeleteDC(dc);
    }
    EXPECT_EQ(GetStockObject(-1), nullptr);
    EXPECT_EQ(GetStockObject(1000), nullptr);
}

TEST(GdiObjects, UnknownHandlesAreRefused)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    DeleteObject(brush);
    EXPECT_EQ(SelectObject(dc, brush), nullptr);
#ifndef _WIN32
    // The subset's own answer; Wine fills with the brush the DC holds.
    RECT box{0, 0, 1, 1};
    EXPECT_EQ(FillRect(dc, &box, brush), 0);
#endif
    // A handle of the wrong kind, and one already deleted, is refused as a DC.
    EXPECT_EQ(CreateCompatibleBitmap(reinterpret_cast<HDC>(brush), 2, 2), nullptr);
    DeleteDC(dc);
    // The DC is gone from here on, so each call must report failure in its own way: null, FALSE,
    // or the invalid colour 0xFFFFFFFF.
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), nullptr);
    EXPECT_FALSE(MoveToEx(dc, 0, 0, nullptr));
    EXPECT_EQ(SetTextColor(dc, 0), static_cast<COLORREF>(0xFFFFFFFF));
}

struct DibCase {
    const char* name;
    LONG width;
    LONG height;
    WORD bits;
    DWORD compression;
    // Stands for both results, the bitmap handle and the pointer to its pixels: either both are
    // given or neither is.
    bool made;
};

class DibSections : public testing::TestWithParam<DibCase> {};

TEST_P(DibSections, OnlyWholeThirtyTwoBitPicturesAreMade)
{
    const DibCase& c = GetParam();
#ifdef _WIN32
    if (c.bits != 32)
        GTEST_SKIP() << "the subset makes 32-bit sections only; real GDI makes the other depths too";
#endif
    BITMAPINFO info = dibInfo(c.width, c.height, c.bits);
    info.bmiHeader.biCompression = c.compression;
    // Starts as something other than null, so a failing call passes only if it really writes null
    // here.
    void* bits = reinterpret_cast<void*>(1);
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    EXPECT_EQ(bitmap != nullptr, c.made);
    EXPECT_EQ(bits != nullptr, c.made);
    if (bitmap != nullptr)
        DeleteObject(bitmap);
}

// Each failing row departs in one field from the 3 by 2, 32-bit, BI_RGB picture that is made, so a
// failure points at that field.
const DibCase kDibCases[] = {
    {"TopDown", 3, -2, 32, BI_RGB, true},     {"BottomUp", 3, 2, 32, BI_RGB, true},
    {"TwentyFourBit", 3, 2, 24, BI_RGB, false}, {"Compressed", 3, 2, 32, 3, false},
    {"NoWidth", 0, 2, 32, BI_RGB, false},      {"NoHeight", 3, 0, 32, BI_RGB, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, DibSections, testing::ValuesIn(kDibCases),
                         [](const testing::TestParamInfo<DibCase>& info) { return std::string(info.param.name); });

TEST(DibSection, RowsLieInMemoryAsTheHeightsSignSays)
{
    for (LONG height : {-2L, 2L}) {
        BITMAPINFO info = dibInfo(3, height);
        void* bits = nullptr;
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(bitmap, nullptr);
        HGDIOBJ previous = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
        RECT topRow{0, 0, 3, 1};
        FillRect(dc, &topRow, brush);
        // GDI may hold drawing calls back in a batch, so they are flushed before the pixels are
        // read directly from memory.
        GdiFlush();
        const uint32_t* pixels = static_cast<const uint32_t*>(bits);
        // With height -2 the top row is the first in memory, with height 2 the second and last.
        const int topInMemory = height < 0 ? 0 : 1;
        // Rows are 3 pixels of 4 bytes without padding, so row n starts at index 3n. RGB(0x12,
        // 0x34, 0x56) reads back as 0x123456 because red is the high colour byte of a pixel.
        EXPECT_EQ(pixels[topInMemory * 3], 0x123456u) << height;
        EXPECT_EQ(pixels[(1 - topInMemory) * 3], 0u) << height;
        // The bitmap has to leave the DC before it is deleted, and its pixels go with it, so this
        // follows the last read.
        SelectObject(dc, previous);
        DeleteObject(brush);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
}

} // namespace
