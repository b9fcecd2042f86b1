/*
 * Sets the DLL directory and reads it back: a buffer that is large enough gets the text and the
 * answer is its length without the terminating null, while a short one is answered with the size
 * including it.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class DllDirectory : public testing::Test {
protected:
    // The setting belongs to the process, so it is cleared here lest it reach the next test.
    void TearDown() override { SetDllDirectoryA(nullptr); }
};

TEST_F(DllDirectory, ReadsBackAsSet)
{
    const char directory[] = "Z:\\opt\\Audio\\Plug-Ins";
    ASSERT_TRUE(SetDllDirectoryA(directory));
    char buffer[64];
    EXPECT_EQ(GetDllDirectoryA(sizeof buffer, buffer), std::strlen(directory));
    EXPECT_STREQ(buffer, directory);
}

TEST_F(DllDirectory, SmallBufferIsToldTheSizeAndLeftAlone)
{
    const char directory[] = "Z:\\opt\\Audio\\Plug-Ins";
    ASSERT_TRUE(SetDllDirectoryA(directory));
    char buffer[8] = "keep";
    // The text has 21 characters, so the answer is 22, the null included.
    EXPECT_EQ(GetDllDirectoryA(sizeof buffer, buffer), sizeof directory);
#ifndef _WIN32
    // The subset's own: Wine empties the buffer, and Win32 documents nothing.
    EXPECT_STREQ(buffer, "keep");
#endif
    EXPECT_EQ(GetDllDirectoryA(0, nullptr), sizeof directory);
}

class DllDirectoryCleared : public DllDirectory, public testing::WithParamInterface<const char*> {};

TEST_P(DllDirectoryCleared, ReadsBackEmpty)
{
    ASSERT_TRUE(SetDllDirectoryA("Z:\\opt"));
    ASSERT_TRUE(SetDllDirectoryA(GetParam()));
    // Starting from a text shows that the empty result was really written.
    char buffer[16] = "stale";
    EXPECT_EQ(GetDllDirectoryA(sizeof buffer, buffer), 0u);
    EXPECT_STREQ(buffer, "");
}

INSTANTIATE_TEST_SUITE_P(ByNullOrEmptyText, DllDirectoryCleared, testing::Values(nullptr, ""));

} // namespace
