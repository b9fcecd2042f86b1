// A window's client area read back through WM_PRINTCLIENT.
#include "picture.h"

#include <gtest/gtest.h>

using tolvar::picture::Picture;
using tolvar::picture::printClient;

namespace {

// The three components differ within each colour, so swapped red and blue would show up in the
// comparison.
constexpr COLORREF kLeft = RGB(0x11, 0x22, 0x33);
constexpr COLORREF kRight = RGB(0xAA, 0xBB, 0xCC);

// Prints its left half in one colour and its right half in another.
LRESULT CALLBACK halvesProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PRINTCLIENT) return DefWindowProcA(window, message, wParam, lParam);
    HDC dc = reinterpret_cast<HDC>(wParam);
    RECT client{};
    GetClientRect(window, &client);
    for (int half = 0; half < 2; ++half) {
        HBRUSH brush = CreateSolidBrush(half == 0 ? kLeft : kRight);
        // FillRect leaves out the right and bottom edges, so at a width of 40 the halves cover
        // columns 0 to 19 and 20 to 39 without overlap.
        RECT box{half == 0 ? 0 : client.right / 2, 0, half == 0 ? client.right / 2 : client.right, client.bottom};
        FillRect(dc, &box, brush);
        DeleteObject(brush);
    }
    return 0;
}

// Registers the window class before each test and removes it afterwards. Each test destroys its
// window itself, because a class cannot be unregistered while one of its windows exists.
class PrintClient : public testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &halvesProc;
        wc.hInstance = instance();
        wc.lpszClassName = kClass;
        RegisterClassA(&wc);
    }
    void TearDown() override { UnregisterClassA(kClass, instance()); }
    static HINSTANCE instance()
    {
        // The address of a static serves as a distinct, non-null handle. It has to be the same for
        // registering, creating and unregistering.
        static char anchor;
        return reinterpret_cast<HINSTANCE>(&anchor);
    }
    HWND make(int width, int height)
    {
        // A popup without border or caption has a client area as large as the window, so the sizes
        // asked for are the picture's sizes.
        return CreateWindowExA(0, kClass, "", WS_POPUP, 0, 0, width, height, nullptr, nullptr, instance(), nullptr);
    }
    static constexpr const char* kClass = "PictureTestHalves";
};

std::uint32_t pixelOf(COLORREF colour)
{
    // COLORREF keeps red in the low byte and Picture keeps it in the third: kLeft is 0x332211 as a
    // COLORREF and 0x112233 as a pixel.
    return static_cast<std::uint32_t>(GetRValue(colour)) << 16 | static_cast<std::uint32_t>(GetGValue(colour)) << 8 |
           GetBValue(colour);
}

TEST_F(PrintClient, GivesWhatTheWindowDrawsRowByRow)
{
    HWND window = make(40, 10);
    ASSERT_NE(window, nullptr);
    HDC seen = nullptr;
    const Picture picture = printClient(window, [&seen](HDC dc) { seen = dc; });
    ASSERT_EQ(picture.width, 40);
    ASSERT_EQ(picture.height, 10);
    EXPECT_NE(seen, nullptr);
    // Columns 19 and 20 lie on either side of the seam, and rows 0 and 9 are the first and last.
    EXPECT_EQ(picture.at(0, 0), pixelOf(kLeft));
    EXPECT_EQ(picture.at(19, 9), pixelOf(kLeft));
    EXPECT_EQ(picture.at(20, 0), pixelOf(kRight));
    EXPECT_EQ(picture.at(39, 9), pixelOf(kRight));
    DestroyWindow(window);
}

TEST_F(PrintClient, AWindowWithoutAClientAreaGivesNoPicture)
{
    HWND window = make(0, 10);
    EXPECT_TRUE(printClient(window).empty());
    DestroyWindow(window);
    EXPECT_TRUE(printClient(window).empty()) << "nor does a window that is gone";
}

} // namespace
