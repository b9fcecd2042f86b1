#include "test_support.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;
using namespace win32_test;

namespace {

constexpr DWORD kByAddressUncounted =
    GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
constexpr DWORD kLoaderBufferSize = 1024;

int functionInTheExecutable()
{
    return 1;
}

std::string executablePath()
{
    return fs::read_symlink("/proc/self/exe").string();
}

TEST(GetModuleHandleEx, FindsALoadedLibraryFromAnAddressInside)
{
    TempFolder tree;
    std::string path = tree.place(WIN32_TESTLIB_A, "Plug-Ins/x64/by address.dll");
    HMODULE loaded = LoadLibraryA(windowsForm(path).c_str());
    ASSERT_NE(loaded, nullptr);
    HMODULE found = nullptr;
    ASSERT_TRUE(GetModuleHandleExA(kByAddressUncounted, reinterpret_cast<LPCSTR>(answerOf(loaded)), &found));
    EXPECT_EQ(found, loaded);
    EXPECT_EQ(moduleFileName(found), windowsForm(path));
    EXPECT_TRUE(FreeLibrary(loaded));
}

TEST(GetModuleHandleEx, GivesTheExecutableAHandle)
{
    HMODULE byAddress = nullptr;
    ASSERT_TRUE(GetModuleHandleExA(kByAddressUncounted, reinterpret_cast<LPCSTR>(&functionInTheExecutable),
                                   &byAddress));
    HMODULE byNullName = nullptr;
    ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, nullptr, &byNullName));
    EXPECT_EQ(byAddress, byNullName);
    std::string expected = windowsForm(executablePath());
    EXPECT_EQ(moduleFileName(byAddress), expected);
    EXPECT_EQ(moduleFileName(nullptr), expected);
}

TEST(GetModuleHandleEx, GivesALibraryLinkedAtStartUpAHandle)
{
    HMODULE library = nullptr;
    ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, WIN32_LIBRARY_NAME, &library));
    std::string name = moduleFileName(library);
    std::string suffix = std::string("\\") + WIN32_LIBRARY_NAME;
    ASSERT_GT(name.size(), suffix.size());
    EXPECT_EQ(name.substr(0, 3), "Z:\\");
    EXPECT_EQ(name.substr(name.size() - suffix.size()), suffix);
    FARPROC own = GetProcAddress(library, "LoadLibraryA");
    ASSERT_NE(own, nullptr);
    HMODULE holder = nullptr;
    ASSERT_TRUE(GetModuleHandleExA(kByAddressUncounted, reinterpret_cast<LPCSTR>(own), &holder));
    EXPECT_EQ(holder, library);
    EXPECT_TRUE(FreeLibrary(library)) << "freeing a module the loader owns changes nothing";
    EXPECT_EQ(GetProcAddress(library, "LoadLibraryA"), own);
}

struct HandleFailure {
    const char* name;
    DWORD flags;
    bool addressOutsideModules;
    LPCSTR moduleName;
    bool nullOut;
    DWORD error;
};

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

// A library whose Z:\ path is longer than the loader's 1,024-byte buffer.
class LongModulePath : public testing::Test {
protected:
    void SetUp() override
    {
        std::string deep;
        while (windowsForm(tree.path() + deep).size() <= kLoaderBufferSize + 40)
            deep += "/" + std::string(100, 'd');
        path = tree.place(WIN32_TESTLIB_A, deep.substr(1) + "/deep.dll");
        module = LoadLibraryA(path.c_str());
        ASSERT_NE(module, nullptr) << GetLastError();
        full = windowsForm(path);
    }
    void TearDown() override
    {
        if (module != nullptr)
            FreeLibrary(module);
    }

    TempFolder tree;
    std::string path;
    std::string full;
    HMODULE module = nullptr;
};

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
        case BufferSize::OneMoreThanThePath: return length + 1;
        case BufferSize::ExactlyThePath: return length;
        case BufferSize::One: return 1;
        case BufferSize::Zero: return 0;
        }
        return 0;
    }
};

// Windows' way: what does not fit is cut, the zero always written, the
// answer is the buffer size and the error 122.
TEST_P(ModuleFileNameBuffer, CutsToTheBufferTheWindowsWay)
{
    constexpr char kUntouched = '#';
    constexpr size_t kGuard = 16;
    DWORD size = sizeFor(GetParam().size);
    std::vector<char> buffer(size + kGuard, kUntouched);
    SetLastError(ERROR_SUCCESS);
    DWORD answer = GetModuleFileNameA(module, buffer.data(), size);

    bool fits = size > full.size();
    if (fits) {
        EXPECT_EQ(answer, full.size());
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_EQ(std::string(buffer.data()), full);
    } else if (size > 0) {
        EXPECT_EQ(answer, size);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
        EXPECT_EQ(buffer[size - 1], '\0');
        EXPECT_EQ(std::string(buffer.data()), full.substr(0, size - 1));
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

TEST_F(LongModulePath, LoaderBufferHolds1023CharactersAndTheZero)
{
    char buffer[kLoaderBufferSize];
    EXPECT_EQ(GetModuleFileNameA(module, buffer, sizeof buffer), kLoaderBufferSize);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::string(buffer).size(), kLoaderBufferSize - 1);
}

TEST(GetModuleFileName, UnknownModuleIsNotFound)
{
    int notAModule = 0;
    char buffer[64];
    EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(&notAModule), buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

} // namespace
