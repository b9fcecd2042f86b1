// The loader's answers to system calls that fail where the Win32 subset
// never fails on its own: finding this module's own handle and setting the
// DLL directory. This program defines both calls itself, so the processor
// linked into it reaches these definitions first; they fail on demand and
// otherwise pass the call on to the subset.
#include "TestSupport.h"

#include <dlfcn.h>

namespace {

constexpr DWORD moduleLookUpError = ERROR_INVALID_PARAMETER;
constexpr DWORD directoryError = ERROR_ACCESS_DENIED;

bool failModuleLookUp = false;
bool failDllDirectory = false;
int dllDirectoryCalls = 0;

template <typename Function>
Function next (const char* name)
{
    return reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
}

} // namespace

extern "C" BOOL WINAPI GetModuleHandleExA (DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule)
{
    if (failModuleLookUp)
    {
        *phModule = nullptr;
        SetLastError (moduleLookUpError);
        return FALSE;
    }

    static const auto subset = next<BOOL (WINAPI*) (DWORD, LPCSTR, HMODULE*)> ("GetModuleHandleExA");
    return subset (dwFlags, lpModuleName, phModule);
}

extern "C" BOOL WINAPI SetDllDirectoryA (LPCSTR lpPathName)
{
    ++dllDirectoryCalls;

    if (failDllDirectory)
    {
        SetLastError (directoryError);
        return FALSE;
    }

    static const auto subset = next<BOOL (WINAPI*) (LPCSTR)> ("SetDllDirectoryA");
    return subset (lpPathName);
}

namespace aaxtest {
namespace {

struct FailureCase
{
    const char* label;
    bool moduleLookUpFails;
    bool dllDirectoryFails;
    std::vector<std::string> boxes; // in the order shown
    int dllDirectoryCalls;
    bool hasCore;
};

void PrintTo (const FailureCase& c, std::ostream* os) { *os << c.label; }

class LoaderFailureTest : public ProbeTest, public ::testing::WithParamInterface<FailureCase>
{
protected:
    void SetUp() override
    {
        ProbeTest::SetUp();
        failModuleLookUp = GetParam().moduleLookUpFails;
        failDllDirectory = GetParam().dllDirectoryFails;
        dllDirectoryCalls = 0;
    }

    void TearDown() override
    {
        failModuleLookUp = false;
        failDllDirectory = false;
        ProbeTest::TearDown();
    }
};

TEST_P (LoaderFailureTest, ToldInABoxAndLoadingGoesOnAsFarAsItCan)
{
    const auto& c = GetParam();
    auto processor = makeProcessor();

    ASSERT_EQ (messageBoxes.boxes.size(), c.boxes.size());

    for (std::size_t i = 0; i < c.boxes.size(); ++i)
    {
        EXPECT_EQ (messageBoxes.boxes[i].text, c.boxes[i]);
        EXPECT_EQ (messageBoxes.boxes[i].caption, "");
        EXPECT_EQ (messageBoxes.boxes[i].type, 0u);
        EXPECT_EQ (messageBoxes.boxes[i].owner, nullptr);
    }

    EXPECT_EQ (dllDirectoryCalls, c.dllDirectoryCalls);
    EXPECT_EQ (processor->coreEffect != nullptr, c.hasCore);
    EXPECT_EQ (processor->coreModule != nullptr, c.hasCore);
    EXPECT_EQ (processor->coreReady, c.hasCore);
    EXPECT_EQ (isLibraryLoaded (probeCorePath()), c.hasCore);

    processor.reset();
    EXPECT_FALSE (isLibraryLoaded (probeCorePath()));
}

INSTANTIATE_TEST_SUITE_P (
    Calls, LoaderFailureTest,
    ::testing::Values (
        // Without its own folder the loader asks for the empty core path,
        // which no file answers, and leaves the DLL directory alone.
        FailureCase { "own module not found", true, false,
                      { "Get module failed err=87", "Cant Load ZRV Tarvine2.dll code=126" }, 0, false },
        FailureCase { "DLL directory refused", false, true, { "SetDllDirectory failed err=5" }, 1, true },
        FailureCase { "both calls work", false, false, {}, 1, true }));

} // namespace
} // namespace aaxtest
