/*
 * Checks how loaded modules are found by name or by address, and how a module's file name is
 * written into buffers of different sizes. Lookups that succeed leave the reference count alone,
 * so they owe no FreeLibrary. Two tables of cases feed the parameterised tests, one for failing
 * lookups and one for buffer sizes. The file name tests on a long path share a fixture that builds
 * a library path of a chosen length, loads it before each test and unloads it afterwards.
 */
#include "WindowsPath.h"
#include "test_support.h"
#include "wine_answers.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;
using namespace win32_test;
using tolvartesting::windowsPathOf;

namespace {

// The first flag makes GetModuleHandleExA read its name argument as an address inside a module;
// the second leaves the module's count unchanged.
constexpr DWORD kByAddressUncounted =
    GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
constexpr DWORD kLoaderBufferSize = 1024;

// Only its address matters: it lies in the executable's own code.
int functionInTheExecutable()
{
    return 1;
}

bool endsWithIgnoringCase(const std::string& text, const std::string& end)
{
    // The casts matter because tolower is undefined for negative values other than EOF, which a
    // plain char can hold.
    auto sameLetter = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    // The size check comes first, since a longer end would put the start of the range before text.
    return text.size() >= end.size() && std::equal(end.begin(), end.end(), text.end() - end.size(), sameLetter);
}

TEST(ModuleHandle, FindsALoadedLibraryFromAnAddressInside)
{
    TempTree tree;
    std::string path = tree.place(nativeFormOf(WIN32_TESTLIB_A), "Plug-Ins/x64/by address.dll");
    HMODULE loaded = LoadLibraryA(windowsPathOf(path).c_str());
    ASSERT_NE(loaded, nullptr);
    HMODULE found = nullptr;
    // The address of the library's exported function stands for any address inside it.
    ASSERT_TRUE(GetModuleHandleExA(kByAddressUncounted, reinterpret_cast<LPCSTR>(answerOf(loaded)), &found));
    EXPECT_EQ(found, loaded);
    EXPECT_EQ(moduleFileName(found), windowsPathOf(path));
    EXPECT_TRUE(FreeLibrary(loaded));
}

TEST(ModuleHandle, GivesTheExecutableAHandle)
{
    HMODULE byAddress = nullptr;
    ASSERT_TRUE(GetModuleHandleExA(kByAddressUncounted, reinterpret_cast<LPCSTR>(&functionInTheExecutable),
                                   &byAddress));
    HMODULE byNullName = nullptr;
    // Without the address flag, a null name asks for the executable itself.
    ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, nullptr, &byNullName));
    EXPECT_EQ(byAddress, byNullName);
    std::string expected = windowsPathOf(nativeFormOf(WIN32_TEST_PROGRAM));
    EXPECT_EQ(moduleFileName(byAddress), expected);
    EXPECT_EQ(moduleFileName(nullptr), expected);
}

// The library that the program imports LoadLibraryA from: the subset's own
// over POSIX, kernel32 on Windows. Windows names files in any case.
TEST(ModuleHandle, GivesALibraryLinkedAtStartUpAHandle)
{
    HMODULE library = nullptr;
    ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, WIN32_LIBRARY_NAME, &library));
    std::string name = moduleFileName(library);
    // Guards the index 2 read on the next line.
    ASSERT_GT(name.size(), 3u);
    EXPECT_TRUE(tolvartesting::hasDrive(name) && name[2] == '\\') << name;
    EXPECT_TRUE(endsWithIgnoringCase(name, std::string("\\") + WIN32_LIBRARY_NAME)) << name;
    FARPROC own = GetProcAddress(library, "LoadLibraryA");
    ASSERT_NE(own, nullptr);
    // Looks the export up again by its address, which shows that the function lies in the very
    // module that the name found.
    HMODULE holder = nullptr;
    ASSERT_TRUE(GetModuleHandleExA(kByAddressUncounted, reinterpret_cast<LPCSTR>(own), &holder));
    EXPECT_EQ(holder, library);
#ifndef _WIN32
    // The subset's own: it counts only what LoadLibraryA opened. Win32
    // gives a module that the program imports a count of one, which this
    // FreeLibrary would take.
    EXPECT_TRUE(FreeLibrary(library)) << "freeing a module the loader owns changes nothing";
    EXPECT_EQ(GetProcAddress(library, "LoadLibraryA"), own);
#endif
}

// One refused call. When addressOutsideModules is set, the test passes a stack address and ignores
// moduleName; nullOut passes no place for the handle.
struct HandleFailure {
    const char* name;
    DWORD flags;
    bool addressOutsideModules;
    LPCSTR moduleName;
    bool nullOut;
    DWORD error;
};

// GoogleTest calls this to print a parameter; without it a failure would show the struct's raw
// bytes.
void PrintTo(const HandleFailure& c, std::ostream* os)
{
    *os << c.name;
}

class GetModuleHandleExFailure : public testing::TestWithParam<HandleFailure> {};

TEST_P(GetModuleHandleExFailure, AnswersFalseAndClearsTheHandle)
{
    const HandleFailure& c = GetParam();
    int onTheStack = 0;
    LPCSTR name = c.addressOutsideModules ? reinterpret_cast<LPCSTR>(&onTheStack) : c.moduleName;
    // Starts as a non-null junk value, so the null check below proves that the failing call
    // cleared it.
    HMODULE module = reinterpret_cast<HMODULE>(&onTheStack);
    EXPECT_FALSE(GetModuleHandleExA(c.flags, name, c.nullOut ? nullptr : &module));
    EXPECT_EQ(GetLastError(), c.error);
    if (!c.nullOut) {
        EXPECT_EQ(module, nullptr);
    }
}

const HandleFailure kHandleFailures[] = {
    {"AddressOutsideEveryModule", kByAddressUncounted, true, nullptr, false, ERROR_MOD_NOT_FOUND},
    {"NameNotLoaded", 0, false, "not-loaded.dll", false, ERROR_MOD_NOT_FOUND},
    {"NullHandleOut", 0, false, nullptr, true, ERROR_INVALID_PARAMETER},
    {"PinAndUnchangedTogether", GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, false,
     nullptr, false, ERROR_INVALID_PARAMETER},
    {"UnknownFlag", 0x100, false, nullptr, false, ERROR_INVALID_PARAMETER},
};

INSTANTIATE_TEST_SUITE_P(Cases, GetModuleHandleExFailure, testing::ValuesIn(kHandleFailures),
                         [](const testing::TestParamInfo<HandleFailure>& info) { return std::string(info.param.name); });

// A library whose path is as long as LoadLibraryA takes: over the subset
// longer than the loader's 1,024-byte buffer, on Windows MAX_PATH.
class LongModulePath : public testing::Test {
protected:
    void SetUp() override
    {
        constexpr size_t kLongestFolderName = 100;
        const std::string file = "/deep.dll";
        // What is left for the folders, slashes included. With a limit of 1088, a tree path of 30
        // characters and the 9 of "/deep.dll", room is 1049. The subtraction is unsigned, so the
        // tree path must stay well below the limit.
        const size_t room = longestLoadablePath() - windowsPathOf(tree.path()).size() - file.size();
        std::string deep;
        // Each pass adds a slash and up to 100 letters. A room of 1049 takes ten passes of 101,
        // then a slash with 38 letters. A single character left over is not used, as a slash alone
        // names no folder, so the path may end one short.
        while (room - deep.size() >= 2)
            deep += "/" + std::string(std::min(kLongestFolderName, room - deep.size() - 1), 'd');
        // Dropping the first slash keeps the path relative; an absolute one would replace the
        // tree's root when joined.
        path = tree.place(nativeFormOf(WIN32_TESTLIB_A), deep.substr(1) + file);
        full = windowsPathOf(path);
        module = LoadLibraryA(full.c_str());
        ASSERT_NE(module, nullptr) << GetLastError() << " for a path of " << full.size();
    }
    // Also runs when SetUp failed, hence the null check. Unloading comes before the tree member is
    // destroyed, because Windows does not delete the file of a loaded library.
    void TearDown() override
    {
        if (module != nullptr)
            FreeLibrary(module);
    }

    TempTree tree;
    std::string path;
    std::string full;
    HMODULE module = nullptr;
};

// Sizes are named, not numbered, because the path's length is known only once SetUp has run;
// sizeFor turns them into numbers.
enum class BufferSize { LoaderBuffer, OneMoreThanThePath, ExactlyThePath, One, Zero };

struct BufferCase {
    const char* name;
    BufferSize size;
};

void PrintTo(const BufferCase& c, std::ostream* os)
{
    *os << c.name;
}

class ModuleFileNameBuffer : public LongModulePath, public testing::WithParamInterface<BufferCase> {
protected:
    DWORD sizeFor(BufferSize size) const
    {
        DWORD length = static_cast<DWORD>(full.size());
        switch (size) {
        case BufferSize::LoaderBuffer: return kLoaderBufferSize;
        // The smallest buffer that fits, with one place for the terminating zero.
        case BufferSize::OneMoreThanThePath: return length + 1;
        case BufferSize::ExactlyThePath: return length;
        case BufferSize::One: return 1;
        case BufferSize::Zero: return 0;
        }
        return 0;
    }
};

// Windows' way: what does not fit is cut, the zero always written, the
// answer is the buffer size and the error 122. (The modules read a cut path
// by its length alone, so Wine's missing zero does not reach them.)
TEST_P(ModuleFileNameBuffer, CutsToTheBufferTheWindowsWay)
{
    constexpr char kUntouched = '#';
    // Extra bytes that the call is not told about; they reveal a write past the end and keep the
    // vector non-empty when size is 0.
    constexpr size_t kGuard = 16;
    DWORD size = sizeFor(GetParam().size);
    std::vector<char> buffer(size + kGuard, kUntouched);
    // Clears any earlier code, so the success branch does not read a stale error.
    SetLastError(ERROR_SUCCESS);
    DWORD answer = GetModuleFileNameA(module, buffer.data(), size);

    // Strictly greater, because the zero needs a place too: a path of 1088 fits in 1089 but not in
    // 1088.
    bool fits = size > full.size();
    if (fits) {
        EXPECT_EQ(answer, full.size());
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_EQ(std::string(buffer.data()), full);
    } else if (size > 0) {
        EXPECT_EQ(answer, size);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
        // Built with an explicit length, so this comparison does not depend on a terminating zero.
        EXPECT_EQ(std::string(buffer.data(), size - 1), full.substr(0, size - 1));
        // The zero as Windows documents it since Vista; Wine fills the whole
        // buffer with the path and writes none, as Windows XP did.
        EXPECT_TRUE(isWindowsAnswer(buffer[size - 1], '\0', full[size - 1]));
    } else {
        EXPECT_EQ(answer, 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    }
    for (size_t i = size; i < buffer.size(); ++i)
        ASSERT_EQ(buffer[i], kUntouched) << "written past the buffer at " << i;
}

const BufferCase kBufferCases[] = {
    {"LoaderBuffer", BufferSize::LoaderBuffer},   {"OneMoreThanThePath", BufferSize::OneMoreThanThePath},
    {"ExactlyThePath", BufferSize::ExactlyThePath}, {"One", BufferSize::One},
    {"Zero", BufferSize::Zero},
};

INSTANTIATE_TEST_SUITE_P(Cases, ModuleFileNameBuffer, testing::ValuesIn(kBufferCases),
                         [](const testing::TestParamInfo<BufferCase>& info) { return std::string(info.param.name); });

#ifndef _WIN32
// The subset's own: Win32 loads no module whose path is longer than
// MAX_PATH through LoadLibraryA, so its name always fits the buffer.
TEST_F(LongModulePath, LoaderBufferHolds1023CharactersAndTheZero)
{
    ASSERT_GE(full.size(), kLoaderBufferSize);
    char buffer[kLoaderBufferSize];
    EXPECT_EQ(GetModuleFileNameA(module, buffer, sizeof buffer), kLoaderBufferSize);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // Building the string stops at the first zero, so a length of 1023 shows that the zero sits in
    // the last byte.
    EXPECT_EQ(std::string(buffer).size(), kLoaderBufferSize - 1);
}
#endif

TEST(ModuleFileName, UnknownModuleIsNotFound)
{
    // A local variable's address is no module's handle.
    int notAModule = 0;
    char buffer[64];
    EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(&notAModule), buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

} // namespace
