// The editor window inside a host's window, its life, and the edits a user
// makes with the mouse.
#include "editor_fixture.h"
#include "parameter_law.h"
#include "test_host.h"

#include <win32_testing.h>
#include <windows.h>
#include <windowsx.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace eqtest {
namespace {

// Returns the plug-in's own record and not a copy, so a caller can compare addresses or copy the
// content for later.
const ERect* editorRect(TestHost& host)
{
    ERect* rect = nullptr;
    EXPECT_EQ(host.dispatch(effEditGetRect, 0, 0, &rect), 1);
    return rect;
}

// The right and bottom edges are exclusive, so boxes that only touch do not overlap: one that ends
// at 10 and one that starts at 10 give 10 < 10, which is false.
bool overlap(const tarvine::PixelBox& a, const tarvine::PixelBox& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST_F(EqualiserEditorTest, RectangleHoldsTheCurveAndACellForEveryParameterAndStaysPut)
{
    TestHost host;
    const ERect* rect = editorRect(host);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    const tarvine::PixelBox editor{0, 0, rect->right, rect->bottom};
    auto inside = [&editor](const tarvine::PixelBox& box) {
        return box.left >= editor.left && box.top >= editor.top && box.right <= editor.right &&
               box.bottom <= editor.bottom;
    };
    EXPECT_TRUE(inside(tarvine::plotBox()));
    for (int p = 0; p < ParamCount; ++p) {
        const tarvine::PixelBox cell = tarvine::cellBox(p);
        EXPECT_TRUE(inside(cell)) << p;
        EXPECT_FALSE(overlap(cell, tarvine::plotBox())) << p;
        // Starting at p + 1 visits each pair of cells once and never compares a cell with itself.
        for (int q = p + 1; q < ParamCount; ++q) EXPECT_FALSE(overlap(cell, tarvine::cellBox(q))) << p << " " << q;
        const POINT centre = cellCentre(p);
        // The layout and the hit test have to agree, because the mouse tests aim at the centre of
        // a cell and expect that parameter to change.
        EXPECT_EQ(tarvine::cellAt(centre.x, centre.y), p);
    }
    EXPECT_EQ(editorRect(host), rect) << "the same record every time";
    EXPECT_EQ(host.dispatch(effEditGetRect, 0, 0, nullptr), 0);
}

TEST_F(EqualiserEditorTest, OpensAChildOfTheRectanglesSizeInTheGivenWindow)
{
    TestHost host;
    const ERect rect = *editorRect(host);
    HWND child = openEditor(host, parent_);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetParent(child), parent_);
    EXPECT_TRUE(Win32Testing_GetStyle(child) & WS_CHILD);
    RECT client{};
    ASSERT_TRUE(GetClientRect(child, &client));
    // Compares the client area, since that is what the editor draws in and what the rectangle
    // promises to the host.
    EXPECT_EQ(client.right - client.left, rect.right - rect.left);
    EXPECT_EQ(client.bottom - client.top, rect.bottom - rect.top);
    host.dispatch(effEditIdle);
    host.dispatch(effEditClose);
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(EqualiserEditorTest, ClosingTwiceOrNeverOpenedIsHarmless)
{
    TestHost host;
    host.dispatch(effEditClose);
    host.dispatch(effEditIdle);
    HWND child = openEditor(host, parent_);
    host.dispatch(effEditClose);
    host.dispatch(effEditClose);
    host.dispatch(effEditIdle);
    EXPECT_FALSE(IsWindow(child));
    // The count was taken before SetUp made the host window, hence the 1 on top.
    EXPECT_EQ(Win32Testing_WindowCount(), windowsBefore_ + 1) << "only the host's window is left";
}

TEST_F(EqualiserEditorTest, ParentDestroyedFirstLeavesNothingStale)
{
    TestHost host;
    HWND child = openEditor(host, parent_);
    DestroyWindow(parent_);
    EXPECT_FALSE(IsWindow(child));
    // A window created now may well get the old handle back: it must survive
    // the editor's close.
    HWND other = makeHostWindow();
    // Both calls reach an effect whose editor window went away with its parent, without a close
    // from the host.
    host.dispatch(effEditIdle);
    host.dispatch(effEditClose);
    EXPECT_TRUE(IsWindow(other));
    HWND again = openEditor(host, other);
    EXPECT_NE(again, nullptr) << "the editor opens again in a new window";
    host.dispatch(effEditClose);
    DestroyWindow(other);
    // Both host windows are destroyed by now, so the count is back at its starting value without
    // the extra 1.
    EXPECT_EQ(Win32Testing_WindowCount(), windowsBefore_);
}

TEST_F(EqualiserEditorTest, OpeningInAnotherWindowMovesTheEditor)
{
    TestHost host;
    HWND first = openEditor(host, parent_);
    HWND otherParent = makeHostWindow();
    // The second open comes without a close in between, so the effect itself has to remove the
    // first window.
    HWND second = openEditor(host, otherParent);
    EXPECT_FALSE(IsWindow(first));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetParent(second), otherParent);
    host.dispatch(effEditClose);
    DestroyWindow(otherParent);
}

TEST_F(EqualiserEditorTest, NoWindowToOpenInOpensNothing)
{
    TestHost host;
    EXPECT_EQ(host.dispatch(effEditOpen, 0, 0, nullptr), 0);
    EXPECT_EQ(Win32Testing_WindowCount(), windowsBefore_ + 1);
}

TEST_F(EqualiserEditorTest, ClosingTheEffectClosesItsEditor)
{
    HWND child = nullptr;
    {
        TestHost host;
        child = openEditor(host, parent_);
        ASSERT_TRUE(IsWindow(child));
    }
    // The host went out of scope without effEditClose, so destroying the effect has to take the
    // window down. The parent is still there and cannot be the cause.
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(Win32Testing_GetChild(parent_, 0), nullptr);
}

TEST_F(EqualiserEditorTest, TwoEditorsShareOneWindowClassThatGoesWithTheLastInstance)
{
    const char* className = nullptr;
    {
        auto a = std::make_unique<TestHost>();
        auto b = std::make_unique<TestHost>();
        HWND other = makeHostWindow();
        HWND childA = openEditor(*a, parent_);
        HWND childB = openEditor(*b, other);
        ASSERT_NE(childA, nullptr);
        ASSERT_NE(childB, nullptr);
        className = Win32Testing_GetClassName(childA);
        ASSERT_NE(className, nullptr);
        // The name is copied because the pointer leads to memory of the window class, which is
        // expected to vanish with the last instance while the name is still needed.
        const std::string name = className;
        EXPECT_EQ(name, Win32Testing_GetClassName(childB));
        // Destroys one instance while both editors are open. The class must outlast it, which the
        // reopening below shows, since that needs the class again.
        a.reset();
        EXPECT_TRUE(IsWindow(childB)) << "the other instance's editor lives on";
        b->dispatch(effEditClose);
        HWND reopened = openEditor(*b, other);
        EXPECT_NE(reopened, nullptr);
        // The last instance goes with its editor still open, so the window has to be destroyed
        // before the class can be unregistered.
        b.reset();
        DestroyWindow(other);

        // With no instance left the class is gone: registering it anew under
        // the library's module handle succeeds.
        HMODULE library = nullptr;
        // Window classes are kept per module, so the check needs the library's own handle: under
        // another handle the name would register even if the old class were still there. The
        // handle is found from an address inside the library, and the flag leaves the reference
        // count alone, so nothing has to be released.
        ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                       reinterpret_cast<LPCSTR>(equaliserEntry()), &library));
        WNDCLASSA wc{};
        wc.lpfnWndProc = &DefWindowProcA;
        wc.hInstance = library;
        wc.lpszClassName = name.c_str();
        EXPECT_NE(RegisterClassA(&wc), 0) << "the class was left registered";
        // Removes the class this test registered, so that a later instance can register its own
        // under the same name.
        UnregisterClassA(name.c_str(), library);
    }
}

TEST_F(EqualiserEditorTest, VerticalDragMovesTheValueAndTheHostSeesTheGesture)
{
    TestHost host;
    HWND child = openEditor(host, parent_);
    const float start = host.getParameter(Peak1Gain);
    const POINT p = cellCentre(Peak1Gain);
    host.clearCalls();
    SendMessageA(child, WM_LBUTTONDOWN, 1, at(p.x, p.y));
    SendMessageA(child, WM_MOUSEMOVE, 1, at(p.x, p.y - 20));
    SendMessageA(child, WM_MOUSEMOVE, 1, at(p.x, p.y - 40)); // 40 pixels up: a fifth of the range
    SendMessageA(child, WM_LBUTTONUP, 0, at(p.x, p.y - 40));
    // The two moves are measured from the press and not added up: 40 pixels of a range of 200 give
    // 0.2, where a sum of 20 and 40 would give 0.3.
    EXPECT_NEAR(host.getParameter(Peak1Gain), start + 0.2f, 1e-6f);

    const std::vector<HostCall> edits = editCalls(host);
    // A begin, at least one value and an end. How many values are sent in between is left open.
    ASSERT_GE(edits.size(), 3u);
    EXPECT_EQ(edits.front().opcode, audioMasterBeginEdit);
    EXPECT_EQ(edits.back().opcode, audioMasterEndEdit);
    for (const HostCall& c : edits) EXPECT_EQ(c.index, Peak1Gain);
    // The call just before the end must carry the final value, or a host that records the gesture
    // would keep an older one.
    const HostCall& last = edits[edits.size() - 2];
    EXPECT_EQ(last.opcode, audioMasterAutomate);
    EXPECT_EQ(last.opt, host.getParameter(Peak1Gain));
    EXPECT_EQ(host.callCount(audioMasterBeginEdit), 1);
    EXPECT_EQ(host.callCount(audioMasterEndEdit), 1);
    host.dispatch(effEditClose);
}

TEST_F(EqualiserEditorTest, DragStaysInRangeAndSteppedValuesSnapToSteps)
{
    TestHost host;
    HWND child = openEditor(host, parent_);
    struct Case
    {
        int index;
        int pixelsUp;
        float expected;
    };
    // Worked with a range of 200 pixels: 400 up from 0.5 would be 2.5 and is held at 1. The slope
    // has four steps a third apart, so 70 pixels give 0.35 and snap to 1/3, and 140 give 0.7 and
    // snap to 2/3.
    for (const Case& c : {Case{OutputGain, 400, 1.0f}, Case{OutputGain, -400, 0.0f}, Case{LowCutSlope, 70, 1.0f / 3.0f},
                          Case{LowCutSlope, 140, 2.0f / 3.0f}, Case{LowCutSlope, 1000, 1.0f}}) {
        // Sets the start for each case, because the earlier cases leave the same parameters at
        // other values.
        host.setParameter(c.index, c.index == LowCutSlope ? 0.0f : 0.5f);
        const POINT p = cellCentre(c.index);
        SendMessageA(child, WM_LBUTTONDOWN, 1, at(p.x, p.y));
        SendMessageA(child, WM_MOUSEMOVE, 1, at(p.x, p.y - c.pixelsUp));
        SendMessageA(child, WM_LBUTTONUP, 0, at(p.x, p.y - c.pixelsUp));
        EXPECT_FLOAT_EQ(host.getParameter(c.index), c.expected) << c.index << " dragged " << c.pixelsUp;
    }
    host.dispatch(effEditClose);
}

TEST_F(EqualiserEditorTest, ClickTogglesASwitch)
{
    TestHost host;
    HWND child = openEditor(host, parent_);
    const POINT p = cellCentre(LowCutOn);
    host.clearCalls();
    SendMessageA(child, WM_LBUTTONDOWN, 1, at(p.x, p.y));
    SendMessageA(child, WM_LBUTTONUP, 0, at(p.x, p.y));
    EXPECT_EQ(host.parameterText(LowCutOn), "On");
    SendMessageA(child, WM_LBUTTONDOWN, 1, at(p.x, p.y));
    SendMessageA(child, WM_LBUTTONUP, 0, at(p.x, p.y));
    EXPECT_EQ(host.parameterText(LowCutOn), "Off");
    const std::vector<HostCall> edits = editCalls(host);
    // Two clicks make two complete gestures of three calls each, so the values sent are at
    // positions 1 and 4.
    ASSERT_EQ(edits.size(), 6u);
    const VstInt32 expected[] = {audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit,
                                 audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit};
    for (std::size_t i = 0; i < edits.size(); ++i) EXPECT_EQ(edits[i].opcode, expected[i]) << i;
    EXPECT_EQ(edits[1].opt, 1.0f);
    EXPECT_EQ(edits[4].opt, 0.0f);
    host.dispatch(effEditClose);
}

TEST_F(EqualiserEditorTest, WheelNudgesTheValueUnderThePointer)
{
    TestHost host;
    HWND child = openEditor(host, parent_);
    RECT frame{};
    // Wheel messages carry screen coordinates, unlike the button messages, so the window's corner
    // is added to the cell's centre below.
    ASSERT_TRUE(GetWindowRect(child, &frame));
    struct Case
    {
        int index;
        int delta;
        float before;
        float after;
    };
    // One notch moves a continuous value by 0.01, so two notches down take 0.5 to 0.48. A stepped
    // value moves by a whole step, here from 1/3 to 2/3. The last two cases already sit at a limit
    // and stay there.
    for (const Case& c : {Case{Peak2Freq, WHEEL_DELTA, 0.5f, 0.51f}, Case{Peak2Freq, -2 * WHEEL_DELTA, 0.5f, 0.48f},
                          Case{HighCutSlope, WHEEL_DELTA, 1.0f / 3.0f, 2.0f / 3.0f},
                          Case{HighCutSlope, -WHEEL_DELTA, 0.0f, 0.0f}, Case{OutputGain, WHEEL_DELTA, 1.0f, 1.0f}}) {
        host.setParameter(c.index, c.before);
        host.clearCalls();
        const POINT p = cellCentre(c.index);
        // The wheel distance goes in the high word and is read back as a signed 16-bit number, so
        // a turn downwards keeps its sign.
        SendMessageA(child, WM_MOUSEWHEEL, MAKEWPARAM(0, c.delta), at(frame.left + p.x, frame.top + p.y));
        EXPECT_FLOAT_EQ(host.getParameter(c.index), c.after) << c.index;
        const bool moved = c.before != c.after;
        // A value that stays the same must not be reported to the host as an edit.
        EXPECT_EQ(host.callCount(audioMasterAutomate), moved ? 1 : 0) << c.index;
        // Leaves open whether a notch without effect opens a gesture, but one that is opened must
        // also be closed.
        EXPECT_EQ(host.callCount(audioMasterBeginEdit), host.callCount(audioMasterEndEdit));
    }
    host.dispatch(effEditClose);
}

TEST_F(EqualiserEditorTest, ClicksOutsideTheCellsDoNothing)
{
    TestHost host;
    HWND child = openEditor(host, parent_);
    host.clearCalls();
    const tarvine::PixelBox plot = tarvine::plotBox();
    const tarvine::PixelBox output = tarvine::cellBox(OutputGain);
    const tarvine::PixelBox first = tarvine::cellBox(LowCutFreq);
    const tarvine::PixelBox heading = tarvine::headerBox(0);
    const LPARAM outside[] = {
        at((plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2), // the curve
        at(heading.left + 3, heading.top + 3),
        at(first.right + 1, first.top + 3),                                  // between two columns
        at(output.left + 5, output.bottom + tarvine::layout::kCellHeight / 2), // under the output's only cell
        at(tarvine::layout::kWidth + 3, first.top + 3),
    };
    for (LPARAM where : outside) {
        SendMessageA(child, WM_LBUTTONDOWN, 1, where);
        // The move goes to the top row, so a press wrongly taken by some cell would become a drag
        // and show up as an edit.
        SendMessageA(child, WM_MOUSEMOVE, 1, at(GET_X_LPARAM(where), 0));
        SendMessageA(child, WM_LBUTTONUP, 0, where);
    }
    EXPECT_TRUE(editCalls(host).empty());
    host.dispatch(effEditClose);
}

TEST_F(EqualiserEditorTest, DragCutShortByTheHostClosingStillEndsTheGesture)
{
    TestHost host;
    HWND child = openEditor(host, parent_);
    const POINT p = cellCentre(Peak3Freq);
    SendMessageA(child, WM_LBUTTONDOWN, 1, at(p.x, p.y));
    SendMessageA(child, WM_MOUSEMOVE, 1, at(p.x, p.y - 10));
    // No button release is ever sent. Losing the window has to end the gesture, or the host would
    // go on treating the parameter as held.
    DestroyWindow(parent_);
    EXPECT_EQ(host.callCount(audioMasterBeginEdit), 1);
    EXPECT_EQ(host.callCount(audioMasterEndEdit), 1);
}

} // namespace
} // namespace eqtest
