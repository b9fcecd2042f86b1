#include "wine_answers.h"

#include <win32_testing.h>

#include <gtest/gtest.h>

#include <ostream>

using namespace win32_test;

namespace {

constexpr char kClassName[] = "CPluginWrapperWindowClass2";

// Two module instances (real Win32 takes the handles of loaded modules):
// this program's, and the one of the library that GetModuleHandleExA comes
// from (kernel32 on Windows: Wine refuses our classes under user32's
// instance, with ERROR_INVALID_PARAMETER).
HINSTANCE moduleHandle(DWORD flags, LPCSTR nameOrAddress)
{
    HMODULE module = nullptr;
    GetModuleHandleExA(flags | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, nameOrAddress, &module);
    return module;
}

HINSTANCE programInstance()
{
    return moduleHandle(0, nullptr);
}

HINSTANCE libraryInstance()
{
    return moduleHandle(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&GetModuleHandleExA));
}

LRESULT CALLBACK plainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK otherProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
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

// A window of a class that its instance has not registered: "Cannot find
// window class". Wine answers with the code of the class calls instead.
testing::AssertionResult classWasNotFound()
{
    return isWindowsAnswer(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS),
                           static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
}

class WindowClasses : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(programInstance(), nullptr);
        ASSERT_NE(libraryInstance(), nullptr);
        ASSERT_NE(programInstance(), libraryInstance());
    }

    void TearDown() override
    {
        UnregisterClassA(kClassName, programInstance());
        UnregisterClassA(kClassName, libraryInstance());
    }
};

TEST_F(WindowClasses, UnregisterWaitsForTheLastWindow)
{
    WNDCLASSA windowClass = classOf(programInstance());
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND first = createOf(programInstance());
    HWND second = createOf(programInstance());
    ASSERT_TRUE(first && second);

    EXPECT_FALSE(UnregisterClassA(kClassName, programInstance()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    ASSERT_TRUE(DestroyWindow(first));
    EXPECT_FALSE(UnregisterClassA(kClassName, programInstance()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    ASSERT_TRUE(DestroyWindow(second));
    EXPECT_TRUE(UnregisterClassA(kClassName, programInstance()));

    EXPECT_FALSE(UnregisterClassA(kClassName, programInstance()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(createOf(programInstance()), nullptr);
    EXPECT_TRUE(classWasNotFound());
}

TEST_F(WindowClasses, RegisteringAgainAfterUnregisteringWorks)
{
    WNDCLASSA windowClass = classOf(programInstance());
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    ASSERT_TRUE(UnregisterClassA(kClassName, programInstance()));
    EXPECT_NE(RegisterClassA(&windowClass), 0);
}

TEST_F(WindowClasses, OneNamePerInstance)
{
    WNDCLASSA windowClass = classOf(programInstance());
    ATOM atom = RegisterClassA(&windowClass);
    ASSERT_NE(atom, 0);
    EXPECT_EQ(RegisterClassA(&windowClass), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    WNDCLASSA otherCase = classOf(programInstance(), "cpluginwrapperwindowclass2");
    EXPECT_EQ(RegisterClassA(&otherCase), 0) << "class names compare without case";
    EXPECT_FALSE(UnregisterClassA(kClassName, libraryInstance())) << "a class is unregistered by its own instance";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));

    WNDCLASSA ofOtherInstance = classOf(libraryInstance());
    ATOM other = RegisterClassA(&ofOtherInstance);
    EXPECT_NE(other, 0);
#ifndef _WIN32
    // The subset's own conventions. Each class has an atom of its own, where
    // Wine gives every class of one name that name's atom and Windows
    // documents only that the atom identifies the class; nothing of ours
    // makes windows by atom. And a null instance names no module's class,
    // where Wine's UnregisterClassA takes a class of any instance, and
    // Windows documents only the instance that registered the class.
    EXPECT_NE(other, atom);
    EXPECT_FALSE(UnregisterClassA(kClassName, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
#endif
}

// Modules that register one name (two copies of a module, each with its
// editor's class) each make their windows from their own class, and never
// from another module's.
TEST_F(WindowClasses, AWindowIsMadeFromTheClassOfItsInstance)
{
    WNDCLASSA ofProgram = classOf(programInstance());
    WNDCLASSA ofLibrary = classOf(libraryInstance());
    ofLibrary.lpfnWndProc = otherProcedure;
    ASSERT_NE(RegisterClassA(&ofProgram), 0);
    ASSERT_NE(RegisterClassA(&ofLibrary), 0);
    HWND programs = createOf(programInstance());
    HWND librarys = createOf(libraryInstance());
    ASSERT_TRUE(programs && librarys);
    EXPECT_EQ(GetWindowLongPtrA(programs, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(plainProcedure));
    EXPECT_EQ(GetWindowLongPtrA(librarys, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(otherProcedure));
    EXPECT_TRUE(DestroyWindow(programs));
    EXPECT_TRUE(DestroyWindow(librarys));

    ASSERT_TRUE(UnregisterClassA(kClassName, programInstance()));
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(createOf(programInstance()), nullptr) << "the other instance's class of that name is not taken";
    EXPECT_TRUE(classWasNotFound());
}

TEST_F(WindowClasses, WindowsCanBeCreatedByAtom)
{
    WNDCLASSA windowClass = classOf(programInstance());
    ATOM atom = RegisterClassA(&windowClass);
    ASSERT_NE(atom, 0);
    HWND window = CreateWindowExA(0, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(atom)), "", WS_VISIBLE, 0, 0, 1,
                                  1, nullptr, nullptr, programInstance(), nullptr);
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
    WNDCLASSA windowClass = classOf(programInstance(), c.className);
    if (c.nullProcedure)
        windowClass.lpfnWndProc = nullptr;
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(RegisterClassA(c.nullClass ? nullptr : &windowClass), 0);
#ifndef _WIN32
    // The subset's own code: Windows documents none, and Wine's depends on
    // what was registered before.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
#endif
}

std::string badClassName(const testing::TestParamInfo<BadClass>& info)
{
    return info.param.name;
}

// A class needs a name.
const BadClass kBadClasses[] = {
    {"NullName", false, nullptr, false},
    {"EmptyName", false, "", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, RegisterClassRefuses, testing::ValuesIn(kBadClasses), badClassName);

#ifndef _WIN32
// The subset's own refusals, where Windows documents none: the WNDCLASSA
// is a required parameter (Wine faults on a null one), and Wine registers a
// class without a procedure.
const BadClass kSubsetBadClasses[] = {
    {"NullClass", true, kClassName, false},
    {"NullProcedure", false, kClassName, true},
};

INSTANTIATE_TEST_SUITE_P(SubsetConvention, RegisterClassRefuses, testing::ValuesIn(kSubsetBadClasses), badClassName);
#endif

} // namespace
