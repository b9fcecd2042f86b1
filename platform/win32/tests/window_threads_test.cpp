/*
 * Stresses window creation and destruction from several threads at once, each building and closing
 * its own parent and child pairs. The window procedure calls back into the window functions during
 * those messages, and atomic counters carry the results to the checks made after all threads have
 * joined.
 */
#include <win32_testing.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr char kClassName[] = "Win32ThreadedWindow";
constexpr int kThreads = 4;
constexpr int kWindowsPerThread = 100;

std::atomic<int> creations{0};

// Calls back into the window functions from inside its messages, as editor
// windows do, while other threads change the tree.
LRESULT CALLBACK callingBackProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        // Each window stores its own handle, so a thread can later tell whether it reads back the
        // data of the right window.
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
        RECT rect;
        GetWindowRect(window, &rect);
        ++creations;
    }
    if (message == WM_DESTROY)
        SetWindowPos(window, nullptr, 1, 1, 2, 2, SWP_NOZORDER);
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(WindowThreads, TreesOfSeveralThreadsStayApart)
{
    char instance;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = callingBackProcedure;
    windowClass.hInstance = reinterpret_cast<HINSTANCE>(&instance);
    windowClass.lpszClassName = kClassName;
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    // Taken as a baseline, so windows that existed before the test do not disturb the final
    // comparison.
    int windowsBefore = Win32Testing_WindowCount();
    std::atomic<int> wrongUserData{0};

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kWindowsPerThread; ++i) {
                HWND parent = CreateWindowExA(0, kClassName, "", WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                              windowClass.hInstance, nullptr);
                HWND child = CreateWindowExA(0, kClassName, "", WS_CHILD | WS_VISIBLE, 1, 1, 5, 5, parent, nullptr,
                                             windowClass.hInstance, nullptr);
                if (GetWindowLongPtrA(child, GWLP_USERDATA) != reinterpret_cast<LONG_PTR>(child))
                    ++wrongUserData;
                // DefWindowProcA answers WM_CLOSE by destroying the parent, and the child goes
                // with it. This happens on the creating thread, the only one allowed to destroy
                // them.
                SendMessageA(parent, WM_CLOSE, 0, 0);
            }
        });
    }
    // The threads use this function's locals by reference, so they must end before it returns.
    for (std::thread& thread : threads)
        thread.join();

    // A parent and a child per round: 2 * 4 * 100 = 800 creations.
    EXPECT_EQ(creations.load(), 2 * kThreads * kWindowsPerThread);
    EXPECT_EQ(wrongUserData.load(), 0);
    EXPECT_EQ(Win32Testing_WindowCount(), windowsBefore);
    EXPECT_TRUE(UnregisterClassA(kClassName, windowClass.hInstance));
}

} // namespace
