#include "editor_fixture.h"

#include <win32_testing.h>

namespace eqtest {
namespace {

HINSTANCE testInstance()
{
    static char anchor;
    return reinterpret_cast<HINSTANCE>(&anchor);
}

} // namespace

HWND makeHostWindow()
{
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &DefWindowProcA;
        wc.hInstance = testInstance();
        wc.lpszClassName = "EqualiserTestHostWindow";
        return RegisterClassA(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    return CreateWindowExA(0, "EqualiserTestHostWindow", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 800, 600,
                           nullptr, nullptr, testInstance(), nullptr);
}

void drag(HWND editor, int index, int pixelsUp)
{
    const POINT p = cellCentre(index);
    SendMessageA(editor, WM_LBUTTONDOWN, 1, at(p.x, p.y));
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
    windowsBefore_ = Win32Testing_WindowCount();
    parent_ = makeHostWindow();
    ASSERT_NE(parent_, nullptr);
}

void EqualiserEditorTest::TearDown()
{
    if (IsWindow(parent_)) DestroyWindow(parent_);
}

HWND EqualiserEditorTest::openEditor(TestHost& host, HWND parent)
{
    EXPECT_EQ(host.dispatch(effEditOpen, 0, 0, parent), 1);
    return Win32Testing_GetChild(parent, 0);
}

std::vector<HostCall> EqualiserEditorTest::editCalls(TestHost& host)
{
    std::vector<HostCall> edits;
    for (const HostCall& c : host.calls())
        if (c.opcode == audioMasterAutomate || c.opcode == audioMasterBeginEdit || c.opcode == audioMasterEndEdit)
            edits.push_back(c);
    return edits;
}

} // namespace eqtest
