#include <win32_testing.h>

#include <gtest/gtest.h>

#include <ostream>

namespace {

constexpr char kClassName[] = "CPluginWrapperWindowClass2";

char firstInstance;
char secondInstance;

// Two module instances. Real Win32 takes only the handles of loaded modules
// (this program and a system library); the subset takes any value.
HINSTANCE instanceAt(char& marker)
{
#ifdef _WIN32
    return &marker == &firstInstance ? GetModuleHandleA(nullptr) : GetModuleHandleA("kernel32.dll");
#else
    return reinterpret_cast<HINSTANCE>(&marker);
#endif
}

LRESULT CALLBACK plainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

WNDCLASSA classOf(HINSTANCE instance, LPCSTR name = kClassName)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = plainProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = name;
    return windowClass;
}

HWND createOf(HINSTANCE instance)
{
    return CreateWindowExA(0, kClassName, "PluginWindow", WS_CHILD | WS_VISIBLE, 0, 30, 5, 5, GetDesktopWindow(),
                           nullptr, instance, nullptr);
}

class WindowClasses : public testing::Test {
protected:
    void TearDown() override
    {
        UnregisterClassA(kClassName, instanceAt(firstInstance));
        UnregisterClassA(kClassName, instanceAt(secondInstance));
    }
};

TEST_F(WindowClasses, UnregisterWaitsForTheLastWindow)
{
    WNDCLASSA windowClass = classOf(instanceAt(firstInstance));
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND first = createOf(instanceAt(firstInstance));
    HWND second = createOf(instanceAt(firstInstance));
    ASSERT_TRUE(first && second);

    EXPECT_FALSE(UnregisterClassA(kClassName, instanceAt(firstInstance)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    ASSERT_TRUE(DestroyWindow(first));
    EXPECT_FALSE(UnregisterClassA(kClassName, instanceAt(firstInstance)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    ASSERT_TRUE(DestroyWindow(second));
    EXPECT_TRUE(UnregisterClassA(kClassName, instanceAt(firstInstance)));

    EXPECT_FALSE(UnregisterClassA(kClassName, instanceAt(firstInstance)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(createOf(instanceAt(firstInstance)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST_F(WindowClasses, RegisteringAgainAfterUnregisteringWorks)
{
    WNDCLASSA windowClass = classOf(instanceAt(firstInstance));
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    ASSERT_TRUE(UnregisterClassA(kClassName, instanceAt(firstInstance)));
    EXPECT_NE(RegisterClassA(&windowClass), 0);
}

TEST_F(WindowClasses, OneNamePerInstance)
{
    WNDCLASSA windowClass = classOf(instanceAt(firstInstance));
    ATOM atom = RegisterClassA(&windowClass);
    ASSERT_NE(atom, 0);
    EXPECT_EQ(RegisterClassA(&windowClass), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    WNDCLASSA otherCase = classOf(instanceAt(firstInstance), "cpluginwrapperwindowclass2");
    EXPECT_EQ(RegisterClassA(&otherCase), 0) << "class names compare without case";

    WNDCLASSA ofOtherInstance = classOf(instanceAt(secondInstance));
    ATOM other = RegisterClassA(&ofOtherInstance);
    EXPECT_NE(other, 0);
    EXPECT_NE(other, atom);
    EXPECT_FALSE(UnregisterClassA(kClassName, nullptr)) << "a class is unregistered by its own instance";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
}

TEST_F(WindowClasses, WindowsCanBeCreatedByAtom)
{
    WNDCLASSA windowClass = classOf(instanceAt(firstInstance));
    ATOM atom = RegisterClassA(&windowClass);
    ASSERT_NE(atom, 0);
    HWND window = CreateWindowExA(0, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(atom)), "", WS_VISIBLE, 0, 0, 1,
                                  1, nullptr, nullptr, instanceAt(firstInstance), nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(Win32Testing_GetClassName(window), kClassName);
    EXPECT_TRUE(DestroyWindow(window));
}

struct BadClass {
    const char* name;
    bool nullClass;
    LPCSTR className;
    bool nullProcedure;
};

void PrintTo(const BadClass& c, std::ostream* os)
{
    *os << c.name;
}

class RegisterClassRefuses : public testing::TestWithParam<BadClass> {};

TEST_P(RegisterClassRefuses, WithInvalidParameter)
{
    const BadClass& c = GetParam();
    WNDCLASSA windowClass = classOf(instanceAt(firstInstance), c.className);
    if (c.nullProcedure)
        windowClass.lpfnWndProc = nullptr;
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(RegisterClassA(c.nullClass ? nullptr : &windowClass), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

const BadClass kBadClasses[] = {
    {"NullClass", true, kClassName, false},
    {"NullName", false, nullptr, false},
    {"EmptyName", false, "", false},
    {"NullProcedure", false, kClassName, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, RegisterClassRefuses, testing::ValuesIn(kBadClasses),
                         [](const testing::TestParamInfo<BadClass>& info) { return std::string(info.param.name); });

} // namespace
