// The loader's answers to system calls that fail where the Win32 subset
// never fails on its own: finding this module's own handle and setting the
// DLL directory. This program stands in front of both calls for the
// processor linked into it; they fail on demand and otherwise pass the call
// on. On ELF the program's own definitions come first for every caller; on
// Windows the calls go through the program's import table, whose slots are
// pointed at the stand-ins.
#include "TestSupport.h"

#ifdef _WIN32
#include "ImportTable.h"
#else
#include <dlfcn.h>
#endif

namespace {

constexpr DWORD moduleLookUpError = ERROR_INVALID_PARAMETER;
constexpr DWORD directoryError = ERROR_ACCESS_DENIED;

bool failModuleLookUp = false;
bool failDllDirectory = false;
int dllDirectoryCalls = 0;

using GetModuleHandleExProc = BOOL (WINAPI*) (DWORD, LPCSTR, HMODULE*);
using SetDllDirectoryProc = BOOL (WINAPI*) (LPCSTR);
GetModuleHandleExProc realGetModuleHandleEx = nullptr;
SetDllDirectoryProc realSetDllDirectory = nullptr;

BOOL WINAPI failableGetModuleHandleEx (DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule)
{
    if (failModuleLookUp)
    {
        *phModule = nullptr;
        SetLastError (moduleLookUpError);
        return FALSE;
    }

    return realGetModuleHandleEx (dwFlags, lpModuleName, phModule);
}

BOOL WINAPI failableSetDllDirectory (LPCSTR lpPathName)
{
    ++dllDirectoryCalls;

    if (failDllDirectory)
    {
        SetLastError (directoryError);
        return FALSE;
    }

    return realSetDllDirectory (lpPathName);
}

#ifdef _WIN32
template <typename Function>
Function standInFront (const char* name, Function standIn)
{
    void* real = tolvartesting::replaceImport (GetModuleHandleA (nullptr), name, reinterpret_cast<void*> (standIn));
    return reinterpret_cast<Function> (real);
}

const bool standingInFront = (realGetModuleHandleEx = standInFront ("GetModuleHandleExA", &failableGetModuleHandleEx),
                              realSetDllDirectory = standInFront ("SetDllDirectoryA", &failableSetDllDirectory),
                              true);
#else
template <typename Function>
Function next (const char* name)
{
    return reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
}
#endif

} // namespace

#ifndef _WIN32
extern "C" BOOL WINAPI GetModuleHandleExA (DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule)
{
    if (realGetModuleHandleEx == nullptr)
        realGetModuleHandleEx = next<GetModuleHandleExProc> ("GetModuleHandleExA");
    return failableGetModuleHandleEx (dwFlags, lpModuleName, phModule);
}

extern "C" BOOL WINAPI SetDllDirectoryA (LPCSTR lpPathName)
{
    if (realSetDllDirectory == nullptr)
        realSetDllDirectory = next<SetDllDirectoryProc> ("SetDllDirectoryA");
    return failableSetDllDirectory (lpPathName);
}
#endif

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
