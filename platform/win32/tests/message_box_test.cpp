#include "window_recorder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SeenBox {
    int calls = 0;
    HWND owner = nullptr;
    std::string text;
    std::string caption;
    UINT type = 0;
    int answer = 0; // what the observer presses
};

int observe(void* context, HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    auto* seen = static_cast<SeenBox*>(context);
    ++seen->calls;
    seen->owner = owner;
    seen->text = text;
    seen->caption = caption;
    seen->type = type;
    return seen->answer;
}

// What the observer writes into lives until the observer is gone.
class ObservedBox : public testing::Test {
protected:
    void TearDown() override { Win32Testing_SetMessageBoxObserver(nullptr, nullptr); }
    SeenBox seen;
};

class MessageBoxObserved : public ObservedBox, public testing::WithParamInterface<int> {};

TEST_P(MessageBoxObserved, ObserverSeesTheBoxAndAnswersIt)
{
    // A window of the program owns the box (one that the desktop owned
    // would be a box without owner on Windows).
    win32_test::WindowRecorder recorder;
    HWND owner = recorder.create(nullptr, 0, 0, 200, 100, WS_OVERLAPPEDWINDOW);
    ASSERT_NE(owner, nullptr);
    seen.answer = GetParam();
    Win32Testing_SetMessageBoxObserver(observe, &seen);
    int answer = MessageBoxA(owner, "Cant Load ZRV Tarvine2.dll code=126", "", MB_OKCANCEL | MB_ICONERROR);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.owner, owner);
    EXPECT_EQ(seen.text, "Cant Load ZRV Tarvine2.dll code=126");
    EXPECT_EQ(seen.caption, "");
    EXPECT_EQ(seen.type, static_cast<UINT>(MB_OKCANCEL | MB_ICONERROR));
    EXPECT_EQ(answer, GetParam() != 0 ? GetParam() : IDOK);
}

INSTANTIATE_TEST_SUITE_P(Answers, MessageBoxObserved, testing::Values(0, IDOK, IDCANCEL));

#ifdef _WIN32
// Real Win32 only (the subset has no activation). The box is answered
// whether or not it becomes the active window: under Wine several programs
// share one desktop, and the activation of a box is then often another
// program's doing, or never comes.
LRESULT CALLBACK refuseActivation(int code, WPARAM wParam, LPARAM lParam)
{
    return code == HCBT_ACTIVATE ? 1 : CallNextHookEx(nullptr, code, wParam, lParam);
}

// Ends the loop of a box that nobody answered, so that the test fails
// instead of waiting for a user.
VOID CALLBACK giveUp(HWND, UINT, UINT_PTR, DWORD)
{
    PostQuitMessage(0);
}

TEST_F(ObservedBox, ABoxThatIsNeverActivatedIsAnsweredToo)
{
    seen.answer = IDCANCEL;
    Win32Testing_SetMessageBoxObserver(observe, &seen);
    HHOOK refusing = SetWindowsHookExA(WH_CBT, refuseActivation, nullptr, GetCurrentThreadId());
    ASSERT_NE(refusing, nullptr);
    const UINT_PTR watchdog = SetTimer(nullptr, 0, 20000, giveUp);
    const int answer = MessageBoxA(nullptr, "Plug-in core lib failed to load.", "", MB_OKCANCEL);
    KillTimer(nullptr, watchdog);
    UnhookWindowsHookEx(refusing);
    MSG quit;
    const bool gaveUp = PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
    EXPECT_FALSE(gaveUp) << "nobody answered the box";
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.text, "Plug-in core lib failed to load.");
    EXPECT_EQ(answer, IDCANCEL);
}
#endif

#ifndef _WIN32
// The subset's own convention: real Win32 shows the box and waits for a user.
TEST(MessageBox, WithoutObserverGoesToStandardErrorAndAnswersOk)
{
    SeenBox seen;
    Win32Testing_SetMessageBoxObserver(observe, &seen);
    Win32Testing_SetMessageBoxObserver(nullptr, nullptr);
    testing::internal::CaptureStderr();
    int answer = MessageBoxA(nullptr, "Plug-in core lib failed to load.", "Caption", MB_OK);
    std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(seen.calls, 0);
    EXPECT_EQ(written, "[MessageBox] Caption: Plug-in core lib failed to load.\n");
}
#endif

} // namespace
