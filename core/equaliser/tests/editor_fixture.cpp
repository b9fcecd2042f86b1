/*
 * Creates a visible top-level host window, opens the equaliser's editor as its child and plays
 * mouse gestures to it as window messages. Each test gets its own parent window, made in SetUp
 * after the windows have been counted and destroyed in TearDown. Messages are sent, not posted, so
 * an edit has been handled and recorded by the host before drag or click returns.
 */
#include "editor_fixture.h"

#ifndef _WIN32
#include <win32_testing.h>
#endif

namespace eqtest {
namespace {

// The subset counts its windows for the tests; Windows has no such count.
int liveWindows()
{
#ifdef _WIN32
    return 0;
#else
    return Win32Testing_WindowCount();
#endif
}

HINSTANCE testInstance()
{
    // The address of a static serves as a handle that differs from the plug-in's own module.
    static char anchor;
    return reinterpret_cast<HINSTANCE>(&anchor);
}

} // namespace

HWND makeHostWindow()
{
    // Runs once per process, because registering the same class name a second time fails.
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &DefWindowProcA;
        wc.hInstance = testInstance();
        wc.lpszClassName = "EqualiserTestHostWindow";
        return RegisterClassA(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    // Roomier than the editor, frame included: Windows clips a child to its
    // parent's client area, in its paints and in what its DC shows.
    return CreateWindowExA(0, "EqualiserTestHostWindow", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 1024, 768,
                           nullptr, nullptr, testInstance(), nullptr);
}

void drag(HWND editor, int index, int pixelsUp)
{
    const POINT p = cellCentre(index);
    SendMessageA(editor, WM_LBUTTONDOWN, 1, at(p.x, p.y));
    // Rows grow downwards, so moving up subtracts. The 1 is the flag for a held left button.
    SendMessageA(editor, WM_MOUSEMOVE, 1, at(p.x, p.y - pixelsUp));
    SendMessageA(editor, WM_LBUTTONUP, 0, at(p.x, p.y - pixelsUp));
}

void click(HWND editor, int index)
{
    const POINT p = cellCentre(index);
    SendMessageA(editor, WM_LBUTTONDOWN, 1, at(p.x, p.y));
    SendMessageA(editor, WM_LBUTTONUP, 0, at(p.x, p.y));
}

void EqualiserEditorTest::SetUp()
{
    windowsBefore_ = liveWindows();
    parent_ = makeHostWindow();
    ASSERT_NE(parent_, nullptr);
}

void EqualiserEditorTest::TearDown()
{
    // A test may already have destroyed the parent itself.
    if (IsWindow(parent_)) DestroyWindow(parent_);
}

HWND EqualiserEditorTest::openEditor(TestHost& host, HWND parent)
{
    EXPECT_EQ(host.dispatch(effEditOpen, 0, 0, parent), 1);
#ifdef _WIN32
    return FindWindowExA(parent, nullptr, nullptr, nullptr);
#else
    return Win32Testing_GetChild(parent, 0);
#endif
}

std::vector<HostCall> EqualiserEditorTest::editCalls(TestHost& host)
{
    std::vector<HostCall> edits;
    // Keeps the order of the calls, which the gesture checks depend on.
    for (const HostCall& c : host.calls())
        if (c.opcode == audioMasterAutomate || c.opcode == audioMasterBeginEdit || c.opcode == audioMasterEndEdit)
            edits.push_back(c);
    return edits;
}

} // namespace eqtest
