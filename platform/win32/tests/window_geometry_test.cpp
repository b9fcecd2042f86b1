/*
 * Checks where windows lie, how large their client areas are and whether they show, after
 * creation, SetWindowPos, MoveWindow and ShowWindow. The helpers turn screen rectangles into
 * coordinates of a parent's client area, so expected values can be written as a child sees them.
 * Two tables drive the placement and the move tests, and a WindowRecorder creates the windows and
 * counts the messages they get. Windows must exist and be alive when a helper reads them, since
 * the helpers report a failed call but carry on.
 */
#include "window_recorder.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace win32_test;

namespace {

constexpr DWORD kTopLevel = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

RECT windowRect(HWND window)
{
    // No expected rectangle here has these values, so a call that fails without writing cannot
    // pass for a right answer.
    RECT rect = {-1, -1, -1, -1};
    EXPECT_TRUE(GetWindowRect(window, &rect));
    return rect;
}

RECT clientRect(HWND window)
{
    RECT rect = {-1, -1, -1, -1};
    EXPECT_TRUE(GetClientRect(window, &rect));
    return rect;
}

// Where a window's client area starts on the screen: inside its frame,
// whose widths AdjustWindowRectEx tells for the window's style.
POINT clientOrigin(HWND window)
{
    // An empty rectangle grown by the frame leaves minus the frame's widths in left and top, so
    // subtracting them from the outer corner moves inwards. A style without a frame leaves zeros,
    // and the origin is the outer corner. The menu and extended style arguments are fixed, so this
    // holds only for windows that have neither.
    RECT frame = {0, 0, 0, 0};
    EXPECT_TRUE(AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE, 0));
    const RECT outer = windowRect(window);
    return POINT{outer.left - frame.left, outer.top - frame.top};
}

// The window's rectangle in its parent's client coordinates, where a child
// is placed.
RECT placementIn(HWND window, HWND parent)
{
    RECT outer = windowRect(window);
    POINT origin = clientOrigin(parent);
    return RECT{outer.left - origin.x, outer.top - origin.y, outer.right - origin.x, outer.bottom - origin.y};
}

// Non-fatal checks, so one run shows all the edges that differ.
void expectRect(const RECT& rect, LONG left, LONG top, LONG right, LONG bottom)
{
    EXPECT_EQ(rect.left, left);
    EXPECT_EQ(rect.top, top);
    EXPECT_EQ(rect.right, right);
    EXPECT_EQ(rect.bottom, bottom);
}

struct PlacementCase {
    const char* name;
    int x, y, width, height;
    // Edges, not a size: right is x plus width.
    RECT expected; // relative to the parent
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// case type. Without it a failure would print the raw bytes of the struct.
void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChildPlacement : public testing::TestWithParam<PlacementCase> {
protected:
    WindowRecorder recorder;
};

TEST_P(ChildPlacement, ReportsItsRectangleRelativeToTheParent)
{
    const PlacementCase& c = GetParam();
    HWND top = recorder.create(nullptr, 200, 150, 800, 400, kTopLevel);
    // A frameless window between the two gives the child a parent that is itself offset, so an
    // implementation that adds only one level of offsets fails on the screen rectangle below.
    HWND parent = recorder.create(top, 30, 40, 700, 300);
    HWND child = recorder.create(parent, c.x, c.y, c.width, c.height);
    ASSERT_TRUE(top && parent && child);
    const RECT& e = c.expected;
    expectRect(placementIn(child, parent), e.left, e.top, e.right, e.bottom);
    expectRect(clientRect(child), 0, 0, e.right - e.left, e.bottom - e.top);
    const POINT origin = clientOrigin(top);
    // The parent has no frame, so its client area starts 30, 40 from that of the top window. For
    // "Offset" the left edge is origin.x + 30 + 100 and the right edge origin.x + 30 + 800; that
    // is beyond the parent's width of 700, as window rectangles are not clipped.
    expectRect(windowRect(child), origin.x + 30 + e.left, origin.y + 40 + e.top, origin.x + 30 + e.right,
               origin.y + 40 + e.bottom);
}

TEST(FramedWindow, ClientAreaIsTheWindowLessItsFrame)
{
    // A host that wants a client area of a given size asks for the window
    // size that holds it.
    WindowRecorder recorder;
    // The call widens this in place: left and top go negative, right and bottom grow, and the
    // differences are the outer size to ask for.
    RECT wanted = {0, 0, 800, 700};
    ASSERT_TRUE(AdjustWindowRectEx(&wanted, kTopLevel, FALSE, 0));
    EXPECT_LT(wanted.left, 0);
    EXPECT_LT(wanted.top, wanted.left) << "a caption above the frame";
    HWND framed = recorder.create(nullptr, 10, 20, wanted.right - wanted.left, wanted.bottom - wanted.top, kTopLevel);
    ASSERT_NE(framed, nullptr);
    expectRect(clientRect(framed), 0, 0, 800, 700);
    const POINT origin = clientOrigin(framed);
    // wanted.left is negative, so this adds the left frame width to the 10 the window was placed
    // at.
    EXPECT_EQ(origin.x, 10 - wanted.left);
    EXPECT_EQ(origin.y, 20 - wanted.top);
    HWND popup = recorder.create(nullptr, 0, 0, 800, 700, WS_POPUP);
    expectRect(clientRect(popup), 0, 0, 800, 700);
}

// A child has no default placement: CW_USEDEFAULT gives zeros and the 7 and 9 beside it are
// ignored. Negative sizes count as zero, so right and bottom equal left and top. A negative
// position is kept: -20 + 50 puts the right edge at 30.
const PlacementCase kPlacements[] = {
    {"AtTheOrigin", 0, 0, 600, 300, {0, 0, 600, 300}},
    {"Offset", 100, 100, 700, 300, {100, 100, 800, 400}},
    {"LeftOfAndAboveTheParent", -20, -10, 50, 40, {-20, -10, 30, 30}},
    {"DefaultPlaceAndSizeOfAChildIsNothing", CW_USEDEFAULT, 7, CW_USEDEFAULT, 9, {0, 0, 0, 0}},
    {"NegativeSizeIsEmpty", 5, 6, -3, -4, {5, 6, 5, 6}},
};

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ChildPlacement, testing::ValuesIn(kPlacements),
                         [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

struct MoveCase {
    const char* name;
    UINT flags;
    RECT expected; // from (10, 20, 300 x 200) asked to go to (50, 60, 400 x 500)
    bool visible;
    int sizeMessages;
    int moveMessages;
};

void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

class WindowMoves : public testing::TestWithParam<MoveCase> {
protected:
    WindowRecorder recorder;
};

TEST_P(WindowMoves, HonoursTheFlags)
{
    const MoveCase& c = GetParam();
    HWND parent = recorder.create(nullptr, 0, 0, 1000, 1000, kTopLevel);
    HWND window = recorder.create(parent, 10, 20, 300, 200);
    ASSERT_TRUE(parent && window);
    // Drops what creation recorded, so the counts below belong to SetWindowPos alone.
    recorder.clear();
    EXPECT_TRUE(SetWindowPos(window, nullptr, 50, 60, 400, 500, c.flags));
    const RECT& e = c.expected;
    expectRect(placementIn(window, parent), e.left, e.top, e.right, e.bottom);
    EXPECT_EQ(IsWindowVisible(window) != FALSE, c.visible);
    EXPECT_EQ(recorder.count(window, WM_SIZE), c.sizeMessages);
    EXPECT_EQ(recorder.count(window, WM_MOVE), c.moveMessages);
}

// A dimension that is flagged off keeps its old value: with SWP_NOMOVE the right edge is 10 + 400
// = 410, with SWP_NOSIZE it is 50 + 300 = 350. The message for an unchanged part is not sent, and
// hiding sends neither.
const MoveCase kMoves[] = {
    {"MoveAndSize", SWP_NOZORDER, {50, 60, 450, 560}, true, 1, 1},
    {"NoMove", SWP_NOZORDER | SWP_NOMOVE, {10, 20, 410, 520}, true, 1, 0},
    {"NoSize", SWP_NOZORDER | SWP_NOSIZE, {50, 60, 350, 260}, true, 0, 1},
    {"Neither", SWP_NOMOVE | SWP_NOSIZE, {10, 20, 310, 220}, true, 0, 0},
    {"Hide", SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW, {10, 20, 310, 220}, false, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, WindowMoves, testing::ValuesIn(kMoves),
                         [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST(WindowMove, MoveWindowPlacesAndSizes)
{
    WindowRecorder recorder;
    HWND parent = recorder.create(nullptr, 0, 0, 1000, 1000, kTopLevel);
    HWND window = recorder.create(parent, 10, 20, 300, 200);
    ASSERT_TRUE(MoveWindow(window, 100, 68, 700, 300, TRUE));
    expectRect(placementIn(window, parent), 100, 68, 800, 368);
}

TEST(WindowVisibility, FollowsShowWindowAndTheAncestors)
{
    WindowRecorder recorder;
    HWND parent = recorder.create(nullptr, 0, 0, 100, 100, WS_OVERLAPPEDWINDOW);
    HWND child = recorder.create(parent, 0, 0, 10, 10, WS_CHILD);
    ASSERT_TRUE(parent && child);
    EXPECT_FALSE(IsWindowVisible(parent));

    // The answer is the window's own earlier state, whatever its ancestors do, so the second call
    // answers TRUE while the child still cannot be seen.
    EXPECT_FALSE(ShowWindow(child, SW_SHOWNORMAL)) << "was hidden";
    EXPECT_TRUE(ShowWindow(child, SW_SHOWNORMAL)) << "was shown";
    EXPECT_FALSE(IsWindowVisible(child)) << "its parent is hidden";
    ShowWindow(parent, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(child));
    // Only the first ShowWindow changed the child. Repeating it, or showing the parent, sends the
    // child nothing.
    EXPECT_EQ(recorder.count(child, WM_SHOWWINDOW), 1);

    EXPECT_TRUE(ShowWindow(child, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(child));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE)) & WS_VISIBLE, 0u);
    EXPECT_EQ(Win32Testing_GetStyle(child), static_cast<DWORD>(WS_CHILD)) << "the style given at creation";
    // The zeros are ignored under these flags; only the visibility changes.
    EXPECT_TRUE(SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW));
    EXPECT_TRUE(IsWindowVisible(child));
}

} // namespace
