#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(LastError, EachThreadKeepsItsOwn)
{
    // Both threads hold their codes at the same time; the waits make no
    // system call (starting and joining a thread may reset the code).
    std::atomic<int> step{0};
    DWORD seenByOther = 1;
    std::thread other([&] {
        while (step.load() != 1) {}
        SetLastError(ERROR_PROC_NOT_FOUND);
        step.store(2);
        while (step.load() != 3) {}
        seenByOther = GetLastError();
    });
    SetLastError(ERROR_MOD_NOT_FOUND);
    step.store(1);
    while (step.load() != 2) {}
    const DWORD seenHere = GetLastError();
    step.store(3);
    other.join();
    EXPECT_EQ(seenHere, static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(seenByOther, static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
}

} // namespace
