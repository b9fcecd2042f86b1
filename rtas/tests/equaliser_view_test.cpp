// The equaliser itself as the core: the host window that its view rectangle
// sizes holds the whole editor, placed where the wrapper puts it.
#include "module_test_support.h"

#include "WindowFrame.h"
#include "win32_testing.h"

namespace {

class EqualiserView : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ASSERT_TRUE(SetDllDirectoryA(EQUALISER_DIR));
    }
};

RECT ClientOf(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return client;
}

TEST_F(EqualiserView, TheWindowSizedByTheViewRectangleHoldsTheWholeEditor)
{
    auto process = CreateProcess(kStereoType);
    ASSERT_TRUE(process);
    testing::internal::CaptureStderr();
    const Rect view = process->ViewRect();
    process->OpenView(view.right, view.bottom);
    testing::internal::GetCapturedStderr();
    ASSERT_GT(view.right, 0);
    ASSERT_GT(view.bottom, 0);
    EXPECT_EQ(Probe(), nullptr) << "the probe stayed out of it";

    HWND host = process->View()->Window();
    HWND wrapperWindow = Win32Testing_GetChild(host, 0);
    ASSERT_NE(wrapperWindow, nullptr);
    HWND editor = Win32Testing_GetChild(wrapperWindow, 0);
    ASSERT_NE(editor, nullptr) << "the equaliser opened its editor in the wrapper's window";
    RECT placed{};
    GetWindowRect(wrapperWindow, &placed);
    // At the host window's client origin, inside its frame.
    const POINT origin = tolvartesting::clientOriginOnScreen(host);
    EXPECT_EQ(placed.left, origin.x);
    EXPECT_EQ(placed.top, origin.y);
    const RECT editorClient = ClientOf(editor);
    EXPECT_EQ(editorClient.right, view.right);
    EXPECT_EQ(editorClient.bottom, view.bottom);
    const RECT wrapperClient = ClientOf(wrapperWindow);
    EXPECT_EQ(wrapperClient.right, view.right);
    EXPECT_EQ(wrapperClient.bottom, view.bottom);

    process->Idle();
    process->CloseView();
    EXPECT_FALSE(IsWindow(editor));
}

} // namespace
