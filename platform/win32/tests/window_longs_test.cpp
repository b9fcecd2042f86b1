/*
 * Checks the values kept with a window that GetWindowLong and SetWindowLong reach, in their
 * pointer-sized and 32-bit forms: user data, style, id and window procedure. The fixture gives
 * each test a fresh child window whose procedure reports to the recorder. Some tests swap in a
 * procedure of their own that counts WM_USER, which shows where messages go after the change.
 * Setters answer the previous value, and many checks rest on that.
 */
#include "window_recorder.h"

#include <gtest/gtest.h>

using namespace win32_test;

namespace {

constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE;

class WindowLongs : public testing::Test {
protected:
    void SetUp() override
    {
        parent = recorder.create(nullptr, 0, 0, 100, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        // Created directly, because the id of a child window travels in the menu argument;
        // ReadsStyleExtendedStyleAndId expects this 77 back.
        window = CreateWindowExA(0, WindowRecorder::kClassName, "", kChildStyle, 0, 0, 10, 10, parent,
                                 reinterpret_cast<HMENU>(static_cast<uintptr_t>(77)), recorder.instance(), nullptr);
        ASSERT_NE(window, nullptr);
    }
    // Destroying the parent takes the child with it, while the recorder still exists.
    void TearDown() override { DestroyWindow(parent); }

    WindowRecorder recorder;
    HWND parent = nullptr;
    HWND window = nullptr;
};

TEST_F(WindowLongs, UserDataRoundTripsAtFullPointerWidth)
{
    int owner = 0;
    auto address = reinterpret_cast<LONG_PTR>(&owner);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), 0);
    EXPECT_EQ(SetWindowLongPtrA(window, GWLP_USERDATA, address), 0);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), address);
    EXPECT_EQ(reinterpret_cast<int*>(GetWindowLongPtrA(window, GWLP_USERDATA)), &owner);
    EXPECT_EQ(SetWindowLongPtrA(window, GWLP_USERDATA, 0), address) << "answers the previous value";
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), 0);
}

// The 32-bit forms keep 32 bits, which is a whole pointer in the i386 tree.
TEST_F(WindowLongs, LongFormsKeepThirtyTwoBits)
{
    // The upper and lower halves are both 0x55555555, with the sign bit clear, so the truncated
    // value is the same positive number on both widths.
    const LONG_PTR wide = static_cast<LONG_PTR>(~static_cast<uintptr_t>(0) / 3); // 0x5555...
    const LONG low = static_cast<LONG>(wide);
    SetWindowLongPtrA(window, GWLP_USERDATA, wide);
    EXPECT_EQ(GetWindowLongA(window, GWLP_USERDATA), low);
    EXPECT_EQ(SetWindowLongA(window, GWLP_USERDATA, -5), low);
    // -5 is 0xFFFFFFFB in 32 bits. Widened without its sign it would read back as 4294967291 where
    // pointers have 64 bits.
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), -5) << "stored sign-extended";
    EXPECT_EQ(GetWindowLongA(window, GWLP_USERDATA), -5);
}

TEST_F(WindowLongs, ReadsStyleExtendedStyleAndId)
{
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), kChildStyle);
    EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE), 0);
    EXPECT_EQ(GetWindowLongPtrA(window, GWL_ID), 77);
    // Answers the old style, still with WS_VISIBLE, while the new one hides the window without a
    // ShowWindow.
    EXPECT_EQ(static_cast<DWORD>(SetWindowLongA(window, GWL_STYLE, WS_CHILD)), kChildStyle);
    EXPECT_FALSE(IsWindowVisible(window)) << "WS_VISIBLE is the visibility";
}

TEST_F(WindowLongs, UnknownIndexIsRefused)
{
    // Zero is also a valid stored value, so only the last error tells a refusal, and it must be
    // cleared beforehand.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetWindowLongPtrA(window, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(SetWindowLongPtrA(window, -100, 1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
}

// Shared by the tests that install the procedure below, so they set it before they send anything.
int replacedMessages = 0;

// Answers the new count, so a sender sees both that this procedure ran and how often. Other
// messages need the default handling, the ones sent during destruction included.
LRESULT CALLBACK replacementProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER)
        return ++replacedMessages;
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(WindowLongs, ProcedureCanBeReplaced)
{
    replacedMessages = 0;
    // Kept to be put back later; the recorder sees no messages of this window until then.
    LONG_PTR original = SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(replacementProcedure));
    EXPECT_NE(original, 0);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(replacementProcedure));
    recorder.clear();
    EXPECT_EQ(SendMessageA(window, WM_USER, 0, 0), 1);
    EXPECT_EQ(recorder.count(window, WM_USER), 0);
    EXPECT_EQ(SetWindowLongPtrA(window, GWLP_WNDPROC, original), reinterpret_cast<LONG_PTR>(replacementProcedure));
    SendMessageA(window, WM_USER, 0, 0);
    EXPECT_EQ(recorder.count(window, WM_USER), 1);
#ifndef _WIN32
    // The subset's own refusal; Win32 takes a null procedure.
    EXPECT_EQ(SetWindowLongPtrA(window, GWLP_WNDPROC, 0), 0) << "a window needs a procedure";
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_WNDPROC), original);
#endif
}

TEST_F(WindowLongs, SendMessageAnswersWhatTheProcedureAnswers)
{
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(replacementProcedure));
    // Starting from 41 makes the answer 42, a value that default handling would not give.
    replacedMessages = 41;
    EXPECT_EQ(SendMessageA(window, WM_USER, 0, 0), 42);
}

} // namespace
