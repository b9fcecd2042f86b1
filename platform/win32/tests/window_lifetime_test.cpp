#include "window_recorder.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>

using namespace win32_test;

namespace {

constexpr DWORD kTopLevel = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

class WindowLifetime : public testing::Test {
protected:
    void SetUp() override { windowsBefore = Win32Testing_WindowCount(); }

    void expectGone(HWND window)
    {
        EXPECT_FALSE(IsWindow(window));
        RECT rect;
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(GetClientRect(window, &rect));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
        EXPECT_EQ(Win32Testing_GetClassName(window), nullptr);
    }

    WindowRecorder recorder;
    int windowsBefore = 0;
};

TEST_F(WindowLifetime, CloseThroughTheDefaultProcedureDestroys)
{
    HWND window = recorder.create(nullptr, 10, 10, 200, 100, kTopLevel);
    ASSERT_NE(window, nullptr);
    recorder.clear();
    EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0);
    std::vector<Message> expected = {{window, WM_CLOSE, 0, 0}, {window, WM_DESTROY, 0, 0}, {window, WM_NCDESTROY, 0, 0}};
    EXPECT_EQ(recorder.lifecycle(), expected);
    expectGone(window);
    EXPECT_EQ(Win32Testing_WindowCount(), windowsBefore);
}

// Windows' order: WM_DESTROY travels down the tree before any WM_NCDESTROY,
// and every child is freed before its parent.
TEST_F(WindowLifetime, DestroyingAParentDestroysItsChildrenFirst)
{
    HWND parent = recorder.create(nullptr, 0, 0, 400, 300, kTopLevel);
    HWND first = recorder.create(parent, 0, 0, 100, 100);
    HWND grandchild = recorder.create(first, 0, 0, 10, 10);
    HWND second = recorder.create(parent, 100, 0, 100, 100);
    ASSERT_TRUE(parent && first && grandchild && second);
    EXPECT_EQ(Win32Testing_GetChild(parent, 0), first);
    EXPECT_EQ(Win32Testing_GetChild(parent, 1), second);
    EXPECT_EQ(Win32Testing_GetChild(parent, 2), nullptr);
    recorder.clear();

    EXPECT_TRUE(DestroyWindow(parent));

    std::vector<Message> expected = {
        {parent, WM_DESTROY, 0, 0},       {first, WM_DESTROY, 0, 0},   {grandchild, WM_DESTROY, 0, 0},
        {second, WM_DESTROY, 0, 0},       {grandchild, WM_NCDESTROY, 0, 0}, {first, WM_NCDESTROY, 0, 0},
        {second, WM_NCDESTROY, 0, 0},     {parent, WM_NCDESTROY, 0, 0},
    };
    EXPECT_EQ(recorder.lifecycle(), expected);
    for (HWND window : {parent, first, grandchild, second})
        expectGone(window);
    EXPECT_EQ(Win32Testing_WindowCount(), windowsBefore);
}

struct ReentryCase {
    const char* name;
    bool childReacts; // else the parent does; a child's target is its parent
    Reaction reaction;
    bool startWithClose; // WM_CLOSE instead of DestroyWindow
    bool startAtChild;
};

void PrintTo(const ReentryCase& c, std::ostream* os)
{
    *os << c.name;
}

class DestructionReentry : public WindowLifetime, public testing::WithParamInterface<ReentryCase> {};

// Procedures that destroy windows from inside the destruction: every window
// gets each message once, and every handle is dead afterwards.
TEST_P(DestructionReentry, EveryWindowIsDestroyedOnce)
{
    const ReentryCase& c = GetParam();
    HWND parent = recorder.create(nullptr, 0, 0, 400, 300, kTopLevel);
    HWND child = recorder.create(parent, 0, 0, 100, 100);
    ASSERT_TRUE(parent && child);
    recorder.react(c.childReacts ? child : parent, c.reaction, parent);
    HWND start = c.startAtChild ? child : parent;

    if (c.startWithClose)
        SendMessageA(start, WM_CLOSE, 0, 0);
    else
        EXPECT_TRUE(DestroyWindow(start));

    for (HWND window : {parent, child}) {
        EXPECT_EQ(recorder.count(window, WM_DESTROY), 1);
        EXPECT_EQ(recorder.count(window, WM_NCDESTROY), 1);
        expectGone(window);
    }
    if (c.reaction == Reaction::DestroySelfOnDestroy) {
        EXPECT_TRUE(recorder.nestedDestroyAnswer()) << "the window was alive, being destroyed";
    }
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(DestroyWindow(start));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(Win32Testing_WindowCount(), windowsBefore);
}

const ReentryCase kReentryCases[] = {
    {"ProcedureDestroysItselfOnClose", false, Reaction::DestroySelfOnClose, true, false},
    {"ProcedureDestroysItselfAgainOnDestroy", false, Reaction::DestroySelfOnDestroy, false, false},
    {"ChildDestroysItsParentOnDestroy", true, Reaction::DestroyTargetOnDestroy, false, true},
    {"ChildDestroysItsDyingParent", true, Reaction::DestroyTargetOnDestroy, false, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, DestructionReentry, testing::ValuesIn(kReentryCases),
                         [](const testing::TestParamInfo<ReentryCase>& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    CreateAnswer answer;
    std::vector<UINT> messages;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class CreationRefused : public WindowLifetime, public testing::WithParamInterface<RefusalCase> {};

TEST_P(CreationRefused, AnswersNullAndLeavesNoWindow)
{
    recorder.answerCreation(GetParam().answer);
    EXPECT_EQ(recorder.create(nullptr, 0, 0, 10, 10, kTopLevel), nullptr);
    std::vector<Message> seen = recorder.lifecycle();
    ASSERT_EQ(seen.size(), GetParam().messages.size());
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i].message, GetParam().messages[i]) << i;
    EXPECT_EQ(Win32Testing_WindowCount(), windowsBefore);
}

const RefusalCase kRefusalCases[] = {
    {"ByNcCreate", CreateAnswer::RefuseNcCreate, {WM_NCCREATE, WM_NCDESTROY}},
    {"ByCreate", CreateAnswer::RefuseCreate, {WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
};

INSTANTIATE_TEST_SUITE_P(Cases, CreationRefused, testing::ValuesIn(kRefusalCases),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(WindowLifetime, CreationStoresWhatItWasGiven)
{
    int parameter = 0;
    HWND parent = recorder.create(nullptr, 0, 0, 400, 300, kTopLevel);
    HWND child = CreateWindowExA(0, "WIN32TESTRECORDER", "PluginWindow", WS_CHILD | WS_VISIBLE, 0, 30, 5, 5, parent,
                                 nullptr, recorder.instance(), &parameter);
    ASSERT_NE(child, nullptr) << "class names compare without case";
    EXPECT_STREQ(Win32Testing_GetClassName(child), WindowRecorder::kClassName);
    EXPECT_STREQ(Win32Testing_GetWindowText(child), "PluginWindow");
    EXPECT_EQ(Win32Testing_GetStyle(child), static_cast<DWORD>(0x50000000));
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_EQ(GetParent(parent), nullptr) << "a top-level window has no parent";
    EXPECT_EQ(GetWindowLongPtrA(child, GWLP_HINSTANCE), reinterpret_cast<LONG_PTR>(recorder.instance()));
    for (const Message& m : recorder.messages()) {
        if (m.window == child && (m.message == WM_NCCREATE || m.message == WM_CREATE)) {
            EXPECT_EQ(m.createParams, &parameter);
        }
    }
    EXPECT_EQ(recorder.count(child, WM_CREATE), 1);
    EXPECT_TRUE(DestroyWindow(child));
}

struct CreationError {
    const char* name;
    LPCSTR className;
    bool deadParent;
    DWORD error;
};

void PrintTo(const CreationError& c, std::ostream* os)
{
    *os << c.name;
}

class CreationFails : public WindowLifetime, public testing::WithParamInterface<CreationError> {};

TEST_P(CreationFails, AnswersNullWithTheCode)
{
    const CreationError& c = GetParam();
    HWND parent = nullptr;
    if (c.deadParent) {
        parent = recorder.create(nullptr, 0, 0, 10, 10, kTopLevel);
        ASSERT_TRUE(DestroyWindow(parent));
    }
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(CreateWindowExA(0, c.className, "x", kChild, 0, 0, 1, 1, parent, nullptr, recorder.instance(), nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(Win32Testing_WindowCount(), windowsBefore);
}

const CreationError kCreationErrors[] = {
    {"UnknownClass", "NoSuchClass", false, ERROR_CANNOT_FIND_WND_CLASS},
    {"NullClass", nullptr, false, ERROR_CANNOT_FIND_WND_CLASS},
    {"DestroyedParent", WindowRecorder::kClassName, true, ERROR_INVALID_WINDOW_HANDLE},
};

INSTANTIATE_TEST_SUITE_P(Cases, CreationFails, testing::ValuesIn(kCreationErrors),
                         [](const testing::TestParamInfo<CreationError>& info) { return std::string(info.param.name); });

TEST_F(WindowLifetime, DestroyedHandleFailsEverywhere)
{
    HWND window = recorder.create(nullptr, 0, 0, 10, 10, kTopLevel);
    ASSERT_TRUE(DestroyWindow(window));
    RECT rect;
    PAINTSTRUCT paint;
    const std::vector<std::pair<const char*, std::function<bool()>>> calls = {
        {"DestroyWindow", [&] { return DestroyWindow(window) != FALSE; }},
        {"SendMessageA", [&] { return SendMessageA(window, WM_USER, 0, 0) != 0; }},
        {"GetWindowRect", [&] { return GetWindowRect(window, &rect) != FALSE; }},
        {"SetWindowPos", [&] { return SetWindowPos(window, nullptr, 0, 0, 1, 1, SWP_NOZORDER) != FALSE; }},
        {"ShowWindow", [&] { return ShowWindow(window, SW_SHOW) != FALSE; }},
        {"UpdateWindow", [&] { return UpdateWindow(window) != FALSE; }},
        {"RedrawWindow", [&] { return RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW) != FALSE; }},
        {"InvalidateRect", [&] { return InvalidateRect(window, nullptr, FALSE) != FALSE; }},
        {"BeginPaint", [&] { return BeginPaint(window, &paint) != nullptr; }},
        {"SetWindowLongPtrA", [&] { return SetWindowLongPtrA(window, GWLP_USERDATA, 1) != 0; }},
    };
    for (const auto& call : calls) {
#ifdef _WIN32
        // Windows fails these with ERROR_INVALID_WINDOW_HANDLE, as the subset
        // does; Wine answers DestroyWindow with ERROR_ACCESS_DENIED and the
        // other two with TRUE.
        const std::string name = call.first;
        if (name == "DestroyWindow" || name == "UpdateWindow" || name == "RedrawWindow")
            continue;
#endif
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(call.second()) << call.first;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE)) << call.first;
    }
}

TEST_F(WindowLifetime, DesktopIsFixedAndCannotBeDestroyed)
{
    HWND desktop = GetDesktopWindow();
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(GetDesktopWindow(), desktop);
    EXPECT_STREQ(Win32Testing_GetClassName(desktop), "#32769");
    RECT rect;
    ASSERT_TRUE(GetWindowRect(desktop, &rect));
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
#ifndef _WIN32
    // The subset's own screen; a real desktop is as large as its display.
    EXPECT_EQ(rect.right, 1920);
    EXPECT_EQ(rect.bottom, 1080);
#endif
    EXPECT_FALSE(DestroyWindow(desktop));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(SetWindowPos(desktop, nullptr, 5, 5, 10, 10, 0));
    EXPECT_TRUE(IsWindow(desktop));

    HWND child = recorder.create(desktop, 0, 30, 5, 5);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetParent(child), desktop);
    EXPECT_EQ(Win32Testing_WindowCount(), windowsBefore + 1);
    EXPECT_TRUE(DestroyWindow(child));
    EXPECT_TRUE(IsWindow(desktop));
}

} // namespace
