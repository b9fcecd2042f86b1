/*
 * Checks how the wrapper places, sizes, opens, closes and repaints a plug-in core's editor, using
 * real window calls on one side and a recording probe core on the other. The first tests feed the
 * placement arithmetic from tables. The fixture-based ones load a wrapper around a probe shaped in
 * advance, give it a host window, clear the probe's call list and then compare the opcodes that
 * arrive, in order, with the state of the windows. Clearing before the step under test matters,
 * because loading and opening leave calls of their own in the same list.
 */
#include <gtest/gtest.h>

#include "EditorPlacement.h"
#include "EditorWindowClass.h"
#include "wrapper_test_support.h"
#include "win32_testing.h"

namespace {

constexpr char kHostClass[] = "WrapperTestHostWindow";

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// ERect lists top, left, bottom, right, so ERect{0, 0, 300, 600} is 600 wide and 300 high. The
// flag is what makes the probe count as a core with an editor; a rectangle alone would leave it on
// the path that sizes by parameter count.
probe::Shape WithEditor(ERect rect)
{
    probe::Shape shape;
    shape.flags |= effFlagsHasEditor;
    shape.editorRect = rect;
    return shape;
}

class Editor : public WrapperTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so its probe support is in place
        // for as long as host windows exist.
        WrapperTest::SetUp();
        WNDCLASSA hostClass{};
        hostClass.lpfnWndProc = HostWindowProc;
        hostClass.lpszClassName = kHostClass;
        RegisterClassA(&hostClass);
    }
    void TearDown() override
    {
        // Windows go before their class, since Windows refuses to unregister a class that still
        // has windows. A test may have destroyed its host already, hence the IsWindow check.
        for (HWND window : hosts)
            if (IsWindow(window))
                DestroyWindow(window);
        UnregisterClassA(kHostClass, nullptr);
        WrapperTest::TearDown();
    }
    HWND HostWindow(int width, int height)
    {
        // A popup without a border at 0,0 has a client area of exactly the requested size, and its
        // client coordinates equal screen coordinates. The tests rely on this when they compare
        // GetWindowRect results with client-relative placements.
        HWND window = CreateWindowExA(0, kHostClass, "host", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                                      nullptr, nullptr, nullptr);
        hosts.push_back(window);
        return window;
    }
    // Keeps the four editor opcodes in their order of arrival and drops the rest, so a test can
    // state the editor sequence without fixing what other calls the wrapper makes.
    std::vector<VstInt32> EditorOpcodes()
    {
        std::vector<VstInt32> found;
        for (VstInt32 opcode : Opcodes())
            if (opcode == effEditOpen || opcode == effEditClose || opcode == effEditGetRect || opcode == effEditIdle)
                found.push_back(opcode);
        return found;
    }
    // A resumed core whose editor is open in host; its calls so far forgotten.
    std::unique_ptr<CPluginWrapper> ResumedWithEditorOpenIn(HWND host)
    {
        auto wrapper = LoadedWrapper(WithEditor(ERect{0, 0, 300, 600}));
        // Resuming first gives the later unload or teardown something to suspend, which is why
        // those tests expect effMainsChanged with value 0 between the two closes.
        wrapper->Resume();
        wrapper->OpenEditor(host);
        probe::clearCalls(Probe());
        return wrapper;
    }
    // Hosts are kept here so that TearDown also removes them when an ASSERT leaves a test early.
    std::vector<HWND> hosts;
};

RECT WindowRectOf(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// Client size, owner kind and editor rectangle go in; x, y, width and height are the expected
// placement.
struct PlacementCase
{
    LONG clientWidth;
    LONG clientHeight;
    bool audioSuite;
    std::int32_t x, y, width, height;
    ERect editor{0, 0, 300, 600};
};

TEST(EditorPlacementTable, CentresAcrossAndSitsOnTheBottom)
{
    // An editor rectangle off the origin: placed by its extent across and
    // by its bottom edge downwards.
    const ERect offset{10, 20, 310, 620};
    // Across, x is half the spare width and the child is x wider than the editor: (800 - 600) / 2
    // = 100, width 700. Integer division drops the odd pixel, so 601 gives 0 and 602 gives 1, and
    // a host narrower than the editor gives 0. Downwards, y is client height minus the bottom
    // edge, 400 - 300 = 100, less 32 for AudioSuite. It is not held at zero: an empty client area
    // gives -300. With the offset rectangle y is 400 - 310 = 90, while the height stays 310 - 10 =
    // 300.
    const PlacementCase cases[] = {
        {800, 400, false, 100, 100, 700, 300}, {800, 400, true, 100, 68, 700, 300},
        {500, 300, false, 0, 0, 600, 300},     {601, 300, false, 0, 0, 600, 300},
        {602, 300, false, 1, 0, 601, 300},     {0, 0, false, 0, -300, 600, 300},
        {800, 400, false, 100, 90, 700, 300, offset}, {800, 400, true, 100, 58, 700, 300, offset},
    };
    for (const PlacementCase& c : cases) {
        const EditorPlacement place = PlaceEditor(RECT{0, 0, c.clientWidth, c.clientHeight}, c.editor, c.audioSuite);
        EXPECT_EQ(place.x, c.x) << c.clientWidth << "x" << c.clientHeight << " as " << c.audioSuite;
        EXPECT_EQ(place.y, c.y) << c.clientWidth << "x" << c.clientHeight << " as " << c.audioSuite;
        EXPECT_EQ(place.width, c.width);
        EXPECT_EQ(place.height, c.height);
    }
}

TEST(EditorPlacementTable, RectangleWithoutAnEditorGrowsPerRowOfSix)
{
    // Rows of six are rounded up at 60 pixels a row, with one row as the minimum: 0 to 6
    // parameters give 60, 7 starts a second row at 120, and 13 needs three rows, 180.
    const std::pair<std::int32_t, VstInt16> cases[] = {{0, 60}, {1, 60}, {6, 60}, {7, 120}, {12, 120}, {13, 180}};
    for (const auto& [params, bottom] : cases) {
        const ERect rect = RectWithoutEditor(params);
        EXPECT_EQ(rect.top, 0);
        EXPECT_EQ(rect.left, 0);
        EXPECT_EQ(rect.right, 480);
        EXPECT_EQ(rect.bottom, bottom) << params;
    }
}

TEST_F(Editor, OpensInAPlacedChildWindow)
{
    auto wrapper = LoadedWrapper(WithEditor(ERect{0, 0, 300, 600}));
    HWND host = HostWindow(800, 400);
    probe::clearCalls(Probe());

    wrapper->OpenEditor(host);

    ASSERT_TRUE(wrapper->editorOpen);
    HWND child = Win32Testing_GetChild(host, 0);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child, wrapper->editorWindow);
    EXPECT_STREQ(Win32Testing_GetClassName(child), "CPluginWrapperWindowClass2");
    EXPECT_STREQ(Win32Testing_GetWindowText(child), "PluginWindow");
    // 0x50000000 is WS_CHILD (0x40000000) together with WS_VISIBLE (0x10000000).
    EXPECT_EQ(Win32Testing_GetStyle(child), static_cast<DWORD>(0x50000000));
    // The child carries the address of its wrapper in its user data; the comparison is made at the
    // width of a LONG.
    EXPECT_EQ(GetWindowLongA(child, GWL_USERDATA), static_cast<LONG>(reinterpret_cast<LONG_PTR>(wrapper.get())));
    const RECT placed = WindowRectOf(child);
    EXPECT_EQ(placed.left, 100);
    EXPECT_EQ(placed.top, 100);
    EXPECT_EQ(placed.right - placed.left, 700);
    EXPECT_EQ(placed.bottom - placed.top, 300);
    EXPECT_TRUE(IsWindowVisible(child));

    // This list is unfiltered, so indexes 0 and 1 below count on the open and the rectangle
    // request being the first dispatcher calls after the clear. The core gets the child window
    // with effEditOpen, and its rectangle ends up in editorRect.
    const auto calls = DispatcherCalls();
    ASSERT_EQ(EditorOpcodes(), (std::vector<VstInt32>{effEditOpen, effEditGetRect, effEditIdle}));
    EXPECT_EQ(calls[0].ptr, child);
    EXPECT_EQ(probe::recordedPointer(calls[1]), &wrapper->editorRect);
    EXPECT_EQ(wrapper->editorRect.right, 600);
    EXPECT_EQ(wrapper->editorRect.bottom, 300);

    probe::clearCalls(Probe());
    wrapper->OpenEditor(HostWindow(300, 300)); // already open: stays where it is
    EXPECT_TRUE(Opcodes().empty());
    wrapper->Idle();
    EXPECT_EQ(Opcodes(), std::vector<VstInt32>{effEditIdle});
}

TEST_F(Editor, ARectangleTheCoreDoesNotHandOutFallsBackToTheLastOne)
{
    for (probe::RectAnswer answer : {probe::RectAnswer::Untouched, probe::RectAnswer::StoreNull}) {
        probe::Shape shape = WithEditor(ERect{0, 0, 300, 600});
        shape.rect = answer;
        auto wrapper = LoadedWrapper(shape);
        // A remembered rectangle 200 wide and 100 high takes the place of the missing answer. In
        // the 400 by 100 host that gives x = (400 - 200) / 2 = 100, width 300 and y = 100 - 100 =
        // 0, whereas the probe's own 600 by 300 would give different numbers.
        wrapper->editorRect = ERect{0, 0, 100, 200};
        HWND host = HostWindow(400, 100);
        wrapper->OpenEditor(host);
        const RECT placed = WindowRectOf(wrapper->editorWindow);
        EXPECT_EQ(placed.left, 100);
        EXPECT_EQ(placed.top, 0);
        EXPECT_EQ(placed.right - placed.left, 300);
        EXPECT_EQ(placed.bottom - placed.top, 100);
    }
}

TEST_F(Editor, ACoreWithoutAnEditorGetsAnEmptyChildSizedByItsParameters)
{
    probe::Shape shape;
    // Thirteen parameters make three rows of 60, so the height is 180.
    shape.numParams = 13;
    auto wrapper = LoadedWrapper(shape);
    std::int32_t width = -1, height = -1;
    wrapper->GetEditorSize(&width, &height);
    EXPECT_EQ(width, 480);
    EXPECT_EQ(height, 180);

    HWND host = HostWindow(480, 180);
    probe::clearCalls(Probe());
    wrapper->OpenEditor(host);
    ASSERT_TRUE(wrapper->editorOpen);
    const RECT placed = WindowRectOf(wrapper->editorWindow);
    EXPECT_EQ(placed.right - placed.left, 480);
    EXPECT_EQ(placed.bottom - placed.top, 180);
    wrapper->CloseEditor();
    // Without the editor flag the core gets neither effEditOpen nor effEditGetRect, yet the idle
    // on opening and the close on closing are still sent.
    EXPECT_EQ(EditorOpcodes(), (std::vector<VstInt32>{effEditIdle, effEditClose}));
    EXPECT_EQ(Win32Testing_GetChild(host, 0), nullptr);
}

TEST_F(Editor, SizeWhileClosedComesFromATemporaryWindow)
{
    auto wrapper = LoadedWrapper(WithEditor(ERect{10, 20, 310, 620}));
    const int windowsBefore = Win32Testing_WindowCount();
    probe::clearCalls(Probe());

    std::int32_t width = 0, height = 0;
    wrapper->GetEditorSize(&width, &height);

    EXPECT_EQ(width, 620); // right and bottom, not the extent
    EXPECT_EQ(height, 310);
    EXPECT_FALSE(wrapper->editorOpen);
    // The measured rectangle is not stored: editorRect still has its zero right edge after the
    // query.
    EXPECT_EQ(wrapper->editorRect.right, 0);
    EXPECT_EQ(Win32Testing_WindowCount(), windowsBefore);
    ASSERT_EQ(EditorOpcodes(), (std::vector<VstInt32>{effEditOpen, effEditGetRect, effEditClose}));
    const auto calls = DispatcherCalls();
    // The core was handed a real window for the measurement, and that window is gone once
    // GetEditorSize returns. The equal window count above shows that nothing else was left behind.
    EXPECT_NE(calls[0].ptr, nullptr);
    EXPECT_FALSE(IsWindow(static_cast<HWND>(calls[0].ptr)));
}

// Looks at the window the core is handed while the core still has it.
class WindowWatchingWrapper : public CPluginWrapper
{
public:
    using CPluginWrapper::CPluginWrapper;
    VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override
    {
        if (opcode == effEditOpen) {
            HWND window = static_cast<HWND>(ptr);
            seenParent = GetParent(window);
            seenClass = Win32Testing_GetClassName(window);
            seenStyle = Win32Testing_GetStyle(window);
            GetWindowRect(window, &seenRect);
            seenUserData = GetWindowLongA(window, GWL_USERDATA);
        }
        return CPluginWrapper::Dispatch(opcode, index, value, ptr, opt);
    }
    HWND seenParent = nullptr;
    std::string seenClass;
    DWORD seenStyle = 0;
    RECT seenRect{};
    // Starts at -1 so that the expected 0 proves the value was read from the window.
    LONG seenUserData = -1;
};

TEST_F(Editor, TheTemporaryWindowIsAFiveByFiveChildOfTheDesktop)
{
    // The subclass is built directly, not by LoadedWrapper, so the probe's shape has to be set
    // before LoadCore creates the core.
    probe::nextShape() = WithEditor(ERect{0, 0, 300, 600});
    WindowWatchingWrapper wrapper(nullptr);
    wrapper.LoadCore(kCoreFileName);
    std::int32_t width = 0, height = 0;
    wrapper.GetEditorSize(&width, &height);
    EXPECT_EQ(wrapper.seenParent, GetDesktopWindow());
    EXPECT_EQ(wrapper.seenClass, "CPluginWrapperWindowClass2");
    EXPECT_EQ(wrapper.seenStyle, static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(wrapper.seenRect.left, 0);
    EXPECT_EQ(wrapper.seenRect.top, 30);
    EXPECT_EQ(wrapper.seenRect.right - wrapper.seenRect.left, 5);
    EXPECT_EQ(wrapper.seenRect.bottom - wrapper.seenRect.top, 5);
    // Zero user data means the temporary window is not tied to the wrapper, unlike the child made
    // by OpenEditor.
    EXPECT_EQ(wrapper.seenUserData, 0);
}

TEST_F(Editor, SizeWhileOpenAsksTheOpenEditor)
{
    auto wrapper = LoadedWrapper(WithEditor(ERect{0, 0, 300, 600}));
    wrapper->OpenEditor(HostWindow(800, 400));
    // The core's rectangle changes after opening. The new size is reported from a single
    // effEditGetRect, with no temporary open and close, while editorRect keeps the 600 it got on
    // opening.
    probe::shapeOf(Probe()).editorRect = ERect{0, 0, 320, 640};
    probe::clearCalls(Probe());
    std::int32_t width = 0, height = 0;
    wrapper->GetEditorSize(&width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 320);
    EXPECT_EQ(EditorOpcodes(), std::vector<VstInt32>{effEditGetRect});
    EXPECT_EQ(wrapper->editorRect.right, 600);
}

TEST_F(Editor, SizeWithoutACoreOrPointersIsEmpty)
{
    CPluginWrapper wrapper(nullptr);
    std::int32_t width = 9, height = 9;
    wrapper.GetEditorSize(&width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    // With one pointer null the other output is left alone, so width keeps its 9 instead of being
    // zeroed.
    width = 9;
    wrapper.GetEditorSize(&width, nullptr);
    EXPECT_EQ(width, 9);
    const int windowsBefore = Win32Testing_WindowCount();
    wrapper.OpenEditor(HostWindow(100, 100));
    EXPECT_FALSE(wrapper.editorOpen);
    // The one extra window is the host created in the call above; OpenEditor added no child.
    EXPECT_EQ(Win32Testing_WindowCount(), windowsBefore + 1);
}

TEST_F(Editor, CloseMessageOnTheChildClosesTheEditor)
{
    auto wrapper = LoadedWrapper(WithEditor(ERect{0, 0, 300, 600}));
    HWND host = HostWindow(800, 400);
    wrapper->OpenEditor(host);
    HWND child = wrapper->editorWindow;
    probe::clearCalls(Probe());

    SendMessageA(child, WM_CLOSE, 0, 0);

    EXPECT_EQ(Opcodes(), std::vector<VstInt32>{effEditClose});
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(wrapper->editorOpen);
    EXPECT_EQ(wrapper->editorWindow, nullptr);
    probe::clearCalls(Probe());
    // The message has already closed the editor, so a second close sends the core nothing, and the
    // wrapper can be opened again.
    wrapper->CloseEditor();
    EXPECT_TRUE(Opcodes().empty());
    wrapper->OpenEditor(host);
    EXPECT_TRUE(wrapper->editorOpen);
}

TEST_F(Editor, CloseMessageOnAChildWithoutAWrapperStillDestroysIt)
{
    auto wrapper = LoadedWrapper(WithEditor(ERect{0, 0, 300, 600}));
    HWND host = HostWindow(800, 400);
    // A window of the editor class made by hand has zero user data, so the window procedure finds
    // no wrapper for it. WM_CLOSE must still destroy it, and the loaded core must hear nothing.
    HWND stray = CreateWindowExA(0, "CPluginWrapperWindowClass2", "PluginWindow", WS_CHILD | WS_VISIBLE, 0, 30, 5, 5,
                                 host, nullptr, EditorWindowClassInstance(), nullptr);
    ASSERT_NE(stray, nullptr);
    probe::clearCalls(Probe());

    SendMessageA(stray, WM_CLOSE, 0, 0);

    EXPECT_FALSE(IsWindow(stray));
    EXPECT_TRUE(probe::callsOf(Probe()).empty());
}

TEST_F(Editor, AChildThatCannotBeMadeKeepsTheEditorClosed)
{
    auto wrapper = LoadedWrapper(WithEditor(ERect{0, 0, 300, 600}));
    HWND gone = HostWindow(800, 400);
    // A destroyed parent makes the creation of the child fail. The core must then not receive
    // effEditOpen, as there is no window to hand it.
    DestroyWindow(gone);
    probe::clearCalls(Probe());

    wrapper->OpenEditor(gone);

    EXPECT_FALSE(wrapper->editorOpen);
    EXPECT_EQ(wrapper->editorWindow, nullptr);
    EXPECT_TRUE(Opcodes().empty());
}

TEST_F(Editor, UnloadingClosesTheEditorAndSuspendsBeforeClosingTheCore)
{
    HWND host = HostWindow(800, 400);
    auto wrapper = ResumedWithEditorOpenIn(host);

    wrapper->UnloadCore();

    // The core gives up its window first, is then switched off by effMainsChanged with value 0,
    // and is closed last.
    const auto calls = DispatcherCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].opcode, effEditClose);
    EXPECT_EQ(calls[1].opcode, effMainsChanged);
    EXPECT_EQ(calls[1].index, 0);
    EXPECT_EQ(calls[1].value, 0);
    EXPECT_EQ(calls[2].opcode, effClose);
    EXPECT_FALSE(wrapper->editorOpen);
    EXPECT_FALSE(wrapper->coreResumed);
    EXPECT_EQ(wrapper->editorWindow, nullptr);
    EXPECT_EQ(Win32Testing_GetChild(host, 0), nullptr);
}

// Global because a window procedure has no other place for a test's count; the test resets it
// after installing the procedure.
int paintsSeen = 0;

LRESULT CALLBACK PaintCountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
        ++paintsSeen;
    // Forwarding lets the real procedure handle the paint and validate the window. Otherwise the
    // second UpdateWindow would send WM_PAINT again and the count would not stay at 1.
    return EditorWindowProc(window, message, wParam, lParam);
}

TEST_F(Editor, OpeningAndRedrawLeaveTheChildWindowToBePainted)
{
    auto wrapper = LoadedWrapper(WithEditor(ERect{0, 0, 300, 600}));
    wrapper->OpenEditor(HostWindow(800, 400));
    HWND child = wrapper->editorWindow;
    SetWindowLongPtrA(child, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&PaintCountingProc));
    paintsSeen = 0;

    UpdateWindow(child); // the open ends by invalidating, after its own update
    EXPECT_EQ(paintsSeen, 1);
    // UpdateWindow sends WM_PAINT when something is invalid, so the count stands still here and
    // moves on to 2 once Redraw has invalidated the child.
    UpdateWindow(child);
    EXPECT_EQ(paintsSeen, 1);
    wrapper->Redraw();
    UpdateWindow(child);
    EXPECT_EQ(paintsSeen, 2);
}

TEST_F(Editor, TeardownClosesTheEditorBeforeTheCore)
{
    HWND host = HostWindow(800, 400);
    auto wrapper = ResumedWithEditorOpenIn(host);
    // Fetched before the reset because the call list is read after the wrapper has gone.
    probe::Instance* instance = Probe();

    wrapper.reset();

    EXPECT_EQ(probe::dispatcherOpcodes(instance),
              (std::vector<VstInt32>{effEditClose, effMainsChanged, effClose}));
    EXPECT_EQ(Win32Testing_GetChild(host, 0), nullptr);
}

} // namespace
