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

class MessageBoxObserved : public testing::TestWithParam<int> {
protected:
    void TearDown() override { Win32Testing_SetMessageBoxObserver(nullptr, nullptr); }
};

TEST_P(MessageBoxObserved, ObserverSeesTheBoxAndAnswersIt)
{
    // A window of the program owns the box (one that the desktop owned
    // would be a box without owner on Windows).
    win32_test::WindowRecorder recorder;
    HWND owner = recorder.create(nullptr, 0, 0, 200, 100, WS_OVERLAPPEDWINDOW);
    ASSERT_NE(owner, nullptr);
    SeenBox seen;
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
