#include "window_recorder.h"
#include "wine_answers.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <utility>

using namespace win32_test;

namespace {

constexpr DWORD kTopLevel = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// What a call answered (succeeded or not) and the last error after it.
using Answer = std::pair<bool, DWORD>;

// Windows fails a call on a handle that is no longer a window with
// ERROR_INVALID_WINDOW_HANDLE, as the subset does. Wine's DestroyWindow
// answers ERROR_ACCESS_DENIED there instead.
constexpr Answer kOnDeadHandle{false, ERROR_INVALID_WINDOW_HANDLE};
constexpr Answer kWineDestroysDeadHandle{false, ERROR_ACCESS_DENIED};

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
    const bool destroyed = DestroyWindow(start) != FALSE;
    EXPECT_TRUE(isWindowsAnswer(Answer{destroyed, GetLastError()}, kOnDeadHandle, kWineDestroysDeadHandle));
    EXPECT_EQ(Win32Testing_WindowCount(), windowsBefore);
}

std::string reentryName(const testing::TestParamInfo<ReentryCase>& info)
{
    return info.param.name;
}

// As the RTAS module's editor window closes itself.
const ReentryCase kReentryCases[] = {
    {"ProcedureDestroysItselfOnClose", false, Reaction::DestroySelfOnClose, true, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, DestructionReentry, testing::ValuesIn(kReentryCases), reentryName);

#ifndef _WIN32
// The subset's own convention: DestroyWindow of a window that is being
// destroyed already answers TRUE and leaves the window to the call that
// destroys it, so that each window gets each message once. Windows documents
// no answer for such a nested call, and nothing of ours makes one; Wine
// destroys the window anew from it (seen: 65 WM_DESTROY, no WM_NCDESTROY).
const ReentryCase kNestedDestructionCases[] = {
    {"ProcedureDestroysItselfAgainOnDestroy", false, Reaction::DestroySelfOnDestroy, false, false},
    {"ChildDestroysItsParentOnDestroy", true, Reaction::DestroyTargetOnDestroy, false, true},
    {"ChildDestroysItsDyingParent", true, Reaction::DestroyTargetOnDestroy, false, false},
};

INSTANTIATE_TEST_SUITE_P(SubsetConvention, DestructionReentry, testing::ValuesIn(kNestedDestructionCases),
                         reentryName);
#endif

struct RefusalCase {
    const char* name;
    CreateAnswer answer;
    std::vector<UINT> messages;
    std::vector<UINT> underWine;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class CreationRefused : public WindowLifetime, public testing::WithParamInterface<RefusalCase> {};

TEST_P(CreationRefused, AnswersNullAndLeavesNoWindow)
{
    const RefusalCase& c = GetParam();
    recorder.answerCreation(c.answer);
    EXPECT_EQ(recorder.create(nullptr, 0, 0, 10, 10, kTopLevel), nullptr);
    std::vector<UINT> seen;
    for (const Message& m : recorder.lifecycle())
        seen.push_back(m.message);
    EXPECT_TRUE(isWindowsAnswer(seen, c.messages, c.underWine));
    EXPECT_EQ(Win32Testing_WindowCount(), windowsBefore);
}

// WM_NCDESTROY is the last message of every window that got WM_NCCREATE,
// the one where what WM_NCCREATE set up is freed. Refused by WM_CREATE, "the
// window is destroyed", and destruction sends WM_DESTROY before
// WM_NCDESTROY; Wine leaves WM_DESTROY out there.
const RefusalCase kRefusalCases[] = {
    {"ByNcCreate", CreateAnswer::RefuseNcCreate, {WM_NCCREATE, WM_NCDESTROY}, {WM_NCCREATE, WM_NCDESTROY}},
    {"ByCreate",
     CreateAnswer::RefuseCreate,
     {WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY},
     {WM_NCCREATE, WM_CREATE, WM_NCDESTROY}},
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
    DWORD underWine;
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
    EXPECT_TRUE(isWindowsAnswer(GetLastError(), c.error, c.underWine));
    EXPECT_EQ(Win32Testing_WindowCount(), windowsBefore);
}

// A class that nobody registered: "Cannot find window class"; a null name
// is the atom 0, which no class has. Wine answers with the code of the class
// calls instead.
const CreationError kCreationErrors[] = {
    {"UnknownClass", "NoSuchClass", false, ERROR_CANNOT_FIND_WND_CLASS, ERROR_CLASS_DOES_NOT_EXIST},
    {"NullClass", nullptr, false, ERROR_CANNOT_FIND_WND_CLASS, ERROR_CLASS_DOES_NOT_EXIST},
    {"DestroyedParent", WindowRecorder::kClassName, true, ERROR_INVALID_WINDOW_HANDLE, ERROR_INVALID_WINDOW_HANDLE},
};

INSTANTIATE_TEST_SUITE_P(Cases, CreationFails, testing::ValuesIn(kCreationErrors),
                         [](const testing::TestParamInfo<CreationError>& info) { return std::string(info.param.name); });

TEST_F(WindowLifetime, DestroyedHandleFailsEverywhere)
{
    HWND window = recorder.create(nullptr, 0, 0, 10, 10, kTopLevel);
    ASSERT_TRUE(DestroyWindow(window));
    RECT rect;
    PAINTSTRUCT paint;
    struct DeadHandleCall {
        const char* name;
        std::function<bool()> call;
        Answer underWine;
    };
    // Wine's UpdateWindow and RedrawWindow set the error and answer TRUE.
    constexpr Answer kWineSucceedsAnyway{true, ERROR_INVALID_WINDOW_HANDLE};
    const std::vector<DeadHandleCall> calls = {
        {"DestroyWindow", [&] { return DestroyWindow(window) != FALSE; }, kWineDestroysDeadHandle},
        {"SendMessageA", [&] { return SendMessageA(window, WM_USER, 0, 0) != 0; }, kOnDeadHandle},
        {"GetWindowRect", [&] { return GetWindowRect(window, &rect) != FALSE; }, kOnDeadHandle},
        {"SetWindowPos", [&] { return SetWindowPos(window, nullptr, 0, 0, 1, 1, SWP_NOZORDER) != FALSE; },
         kOnDeadHandle},
        {"ShowWindow", [&] { return ShowWindow(window, SW_SHOW) != FALSE; }, kOnDeadHandle},
        {"UpdateWindow", [&] { return UpdateWindow(window) != FALSE; }, kWineSucceedsAnyway},
        {"RedrawWindow", [&] { return RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW) != FALSE; },
         kWineSucceedsAnyway},
        {"InvalidateRect", [&] { return InvalidateRect(window, nullptr, FALSE) != FALSE; }, kOnDeadHandle},
        {"BeginPaint", [&] { return BeginPaint(window, &paint) != nullptr; }, kOnDeadHandle},
        {"SetWindowLongPtrA", [&] { return SetWindowLongPtrA(window, GWLP_USERDATA, 1) != 0; }, kOnDeadHandle},
    };
    for (const DeadHandleCall& c : calls) {
        SetLastError(ERROR_SUCCESS);
        const bool succeeded = c.call();
        EXPECT_TRUE(isWindowsAnswer(Answer{succeeded, GetLastError()}, kOnDeadHandle, c.underWine)) << c.name;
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
