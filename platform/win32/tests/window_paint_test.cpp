/*
 * Checks when a window gets WM_PAINT and which area a paint covers. A table of steps drives the
 * first tests: each step calls one window function, and the recorder counts the paints that
 * result. The later tests call BeginPaint directly, outside a WM_PAINT, to look at the update box
 * and, outside Windows, at the picture a window keeps. Invalidating only marks an area; a paint
 * follows when an update is asked for, and it leaves the window valid again.
 */
#include "GdiObjects.h"
#include "dib_canvas.h"
#include "window_recorder.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace win32_test;

namespace {

// The recorder passes WM_PAINT on to DefWindowProcA, which validates the
// window as BeginPaint/EndPaint would.
enum class Step { Update, Invalidate, RedrawInvalidate, RedrawInternalPaint, RedrawUpdateNow, Show, Hide, Resize };

struct PaintCase {
    const char* name;
    bool createdVisible;
    std::vector<Step> steps;
    // The total over all steps, counted from the window's creation.
    int paints;
};

void PrintTo(const PaintCase& c, std::ostream* os)
{
    *os << c.name;
}

class WindowPaint : public testing::TestWithParam<PaintCase> {
protected:
    WindowRecorder recorder;
};

// Maps a step to its call. The calls' answers are ignored, since the cases judge by the number of
// paints alone.
void run(HWND window, Step step)
{
    switch (step) {
    case Step::Update: UpdateWindow(window); break;
    case Step::Invalidate: InvalidateRect(window, nullptr, TRUE); break;
    case Step::RedrawInvalidate: RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE); break;
    // Without RDW_UPDATENOW this only marks the window, as the case that ends with this step
    // shows.
    case Step::RedrawInternalPaint: RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_INTERNALPAINT); break;
    case Step::RedrawUpdateNow: RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); break;
    case Step::Show: ShowWindow(window, SW_SHOWNORMAL); break;
    case Step::Hide: ShowWindow(window, SW_HIDE); break;
    // Twice the size the window was created with, so there is new area to paint; SWP_NOMOVE makes
    // the zeros irrelevant.
    case Step::Resize: SetWindowPos(window, nullptr, 0, 0, 20, 20, SWP_NOZORDER | SWP_NOMOVE); break;
    }
}

TEST_P(WindowPaint, PaintsWhenTheWindowNeedsIt)
{
    const PaintCase& c = GetParam();
    HWND parent = recorder.create(nullptr, 0, 0, 100, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // Paints the parent before the child exists, so only the child starts with an area to paint.
    UpdateWindow(parent);
    HWND window = recorder.create(parent, 0, 0, 10, 10, WS_CHILD | (c.createdVisible ? WS_VISIBLE : 0));
    ASSERT_NE(window, nullptr);
    for (Step step : c.steps)
        run(window, step);
    EXPECT_EQ(recorder.count(window, WM_PAINT), c.paints);
}

// In HiddenWindowWaitsUntilShown the first Update finds the window hidden and sends nothing; the
// one after Show paints, which makes 1. In InvalidateThenUpdate the first Update paints the new
// window and the second the invalidated one, which makes 2. EditorOpening shows a window that is
// visible already, so only its Update paints, and the last request stays pending.
const PaintCase kPaintCases[] = {
    {"NewVisibleWindowPaintsOnUpdate", true, {Step::Update}, 1},
    {"PaintedWindowIsValid", true, {Step::Update, Step::Update}, 1},
    {"HiddenWindowIsNotPainted", false, {Step::Update}, 0},
    {"ShownWindowPaintsOnUpdate", false, {Step::Show, Step::Update}, 1},
    {"InvalidateWaitsForUpdate", true, {Step::Update, Step::Invalidate}, 1},
    {"InvalidateThenUpdate", true, {Step::Update, Step::Invalidate, Step::Update}, 2},
    {"RedrawInvalidateWaitsForUpdate", true, {Step::Update, Step::RedrawInvalidate, Step::Update}, 2},
    {"RedrawInternalPaintWaitsForUpdate", true, {Step::Update, Step::RedrawInternalPaint}, 1},
    {"RedrawUpdateNowPaintsAtOnce", true, {Step::Update, Step::RedrawUpdateNow}, 2},
    {"HiddenWindowWaitsUntilShown", true, {Step::Hide, Step::Invalidate, Step::Update, Step::Show, Step::Update}, 1},
    {"ResizeNeedsPaint", true, {Step::Update, Step::Resize, Step::Update}, 2},
    {"EditorOpening", true, {Step::Show, Step::Update, Step::RedrawInternalPaint}, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, WindowPaint, testing::ValuesIn(kPaintCases),
                         [](const testing::TestParamInfo<PaintCase>& info) { return std::string(info.param.name); });

TEST(BeginPaint, ValidatesAndCoversTheClientArea)
{
    WindowRecorder recorder;
    HWND window = recorder.create(nullptr, 40, 50, 600, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_NE(window, nullptr);
    PAINTSTRUCT paint;
    // The window is new and has not been updated, so its whole client area is waiting to be
    // painted.
    HDC context = BeginPaint(window, &paint);
    EXPECT_NE(context, nullptr);
    EXPECT_EQ(paint.hdc, context);
    // The client area, inside the window's frame.
    RECT client = {};
    ASSERT_TRUE(GetClientRect(window, &client));
    // The frame takes its room out of the 600 x 300 asked for, so the client area is smaller both
    // ways.
    EXPECT_LT(client.right, 600);
    EXPECT_LT(client.bottom, 300);
    EXPECT_EQ(paint.rcPaint.left, 0);
    EXPECT_EQ(paint.rcPaint.top, 0);
    EXPECT_EQ(paint.rcPaint.right, client.right);
    EXPECT_EQ(paint.rcPaint.bottom, client.bottom);
    EXPECT_TRUE(EndPaint(window, &paint));
    // Would send WM_PAINT if an area were still marked.
    UpdateWindow(window);
    EXPECT_EQ(recorder.count(window, WM_PAINT), 0) << "BeginPaint validated the window";
    EXPECT_EQ(BeginPaint(window, nullptr), nullptr);
#ifndef _WIN32
    // The subset's own answer; Win32 documents no error code for it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
#endif
}

} // namespace

namespace {

TEST(UpdateRect, InvalidatedBoxesGatherIntoOneThatBeginPaintHandsOut)
{
    WindowRecorder recorder;
    HWND window = recorder.create(nullptr, 0, 0, 200, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // A new visible window is invalid throughout; painting it first lets the boxes below start
    // from nothing.
    UpdateWindow(window);
    RECT update{1, 1, 1, 1};
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
    EXPECT_EQ(update.right - update.left, 0);
    const RECT first{10, 20, 30, 40};
    const RECT second{50, 5, 60, 25};
    // Lies wholly beyond the 200 x 100 window, so it must not stretch the gathered box.
    const RECT outside{300, 300, 400, 400};
    InvalidateRect(window, &first, FALSE);
    InvalidateRect(window, &second, FALSE);
    InvalidateRect(window, &outside, FALSE);
    // Reading the box does not validate it, so BeginPaint below still gets the same one.
    ASSERT_TRUE(GetUpdateRect(window, &update, FALSE));
    // The smallest box around both: left is min(10, 50), top min(20, 5), right max(30, 60) and
    // bottom max(40, 25).
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.top, 5);
    EXPECT_EQ(update.right, 60);
    EXPECT_EQ(update.bottom, 40);
    PAINTSTRUCT paint;
    ASSERT_NE(BeginPaint(window, &paint), nullptr);
    EXPECT_EQ(paint.rcPaint.left, 10);
    EXPECT_EQ(paint.rcPaint.bottom, 40);
    EndPaint(window, &paint);
    // BeginPaint took the box over, so nothing is left to update.
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
    // The whole client area, inside the window's frame.
    InvalidateRect(window, nullptr, FALSE);
    ASSERT_TRUE(GetUpdateRect(window, &update, FALSE));
    RECT client{};
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_LT(client.right, 200);
    EXPECT_EQ(update.right, client.right);
    EXPECT_EQ(update.bottom, client.bottom);
}

#ifndef _WIN32
// The subset's own convention: a window keeps a picture of its client area
// that a window DC draws into and reads back. A window under Wine's null
// driver has no surface to keep one.
TEST(WindowPicture, WhatAPaintDrawsStaysInTheWindowsPicture)
{
    WindowRecorder recorder;
    HWND window = recorder.create(nullptr, 0, 0, 40, 30, WS_POPUP | WS_VISIBLE); // no frame: all client
    // Taken before BeginPaint, and compared once the brush is deleted, so a difference afterwards
    // would be a DC that was not given back.
    const int objectsBefore = tolvartesting::gdiObjectsInUse();
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    ASSERT_NE(dc, nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    // FillRect leaves out the right and bottom edges, so this is 10 x 5 pixels.
    RECT box{5, 5, 15, 10};
    FillRect(dc, &box, brush);
    DeleteObject(brush);
    EndPaint(window, &paint);
    EXPECT_EQ(tolvartesting::gdiObjectsInUse(), objectsBefore) << "EndPaint gives the DC back";

    DibCanvas canvas(40, 30);
    // A second DC, got after the paint has ended, shows that the pixels belong to the window and
    // not to the DC that drew them.
    HDC again = GetDC(window);
    ASSERT_NE(again, nullptr);
    // Copied into a bitmap whose pixels the test can read.
    BitBlt(canvas.dc(), 0, 0, 40, 30, again, 0, 0, SRCCOPY);
    EXPECT_EQ(ReleaseDC(window, again), 1);
    // Counting over the whole canvas finds stray pixels too: exactly 50 must have the colour, and
    // the next check pins the corner they start at.
    EXPECT_EQ(canvas.count(RECT{0, 0, 40, 30}, pixelFor(RGB(10, 20, 30))), 10 * 5);
    EXPECT_EQ(canvas.pixel(5, 5), pixelFor(RGB(10, 20, 30)));
    DestroyWindow(window);
    // The picture goes with its window: a destroyed handle gets no DC.
    EXPECT_EQ(GetDC(window), nullptr);
}
#endif

} // namespace
