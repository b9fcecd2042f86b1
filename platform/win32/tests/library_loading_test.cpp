/*
 * Loads copies of small test libraries and checks which file LoadLibraryA finds, how long a module
 * stays loaded and which exports GetProcAddress answers. The search cases lay copies out in a
 * temporary tree, set up the folders to be searched and compare the loaded module's file name with
 * the copy that should win. The counting cases take further holds on one module and then free it
 * until it is gone. Folders, search path and loaded modules belong to the process, so a module
 * left loaded under a bare name would answer later loads of that name.
 */
#include "LoadedModules.h"
#include "WindowsPath.h"
#include "test_support.h"
#include "wine_answers.h"

#include <gtest/gtest.h>

#include <ostream>

#ifndef _WIN32
#include <dlfcn.h>
#endif

#include <cctype>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;
using namespace win32_test;
using tolvartesting::isLibraryLoaded;
using tolvartesting::windowsPathOf;

namespace {

// Where a case puts a copy of the test library.
enum class Place { ExecutableFolder, DllDirectory, CurrentFolder, PathFolder, Elsewhere };

// Both clearing modes set the directory first, so they test the change back and not merely a
// directory that was never set.
enum class DllDirectoryMode { None, Set, ClearedByEmptyText, ClearedByNull };

struct LoadCase {
    const char* name;
    // ExecutableFolder stands for the built library that already lies there; no copy is made for
    // it.
    std::vector<Place> places; // a copy of file goes to each
    // Also serves as the request when that is null, and as the end of the path expected for the
    // loaded module.
    const char* file;          // relative to the place's folder
    DllDirectoryMode dllDirectory;
    // The name handed to LoadLibraryA; {Z} is the tree's root as Windows
    // names it (Z:\... over the subset), {z} the same with its drive in lower
    // case and slashes, {/} the subset's POSIX path. Null: file itself.
    const char* request;
    DWORD error;  // 0: the library loads
    // Not looked at when an error is expected.
    Place winner; // where the loaded copy lies
};

void PrintTo(const LoadCase& c, std::ostream* os)
{
    *os << c.name;
}

// Must be defined before kLoadCases, which keeps pointers into this text; objects in one source
// file are initialised in the order they are written.
const std::string kExecutableFolderLibrary = fs::path(WIN32_TESTLIB_A).filename().string();

// The executable's folder is taken from the path of the built library and does not depend on root;
// the other places are folders directly below root.
std::string folderOf(Place place, const std::string& root)
{
    const fs::path tree = root;
    switch (place) {
    case Place::ExecutableFolder: return fs::path(nativeFormOf(WIN32_TESTLIB_A)).parent_path().string();
    case Place::DllDirectory: return (tree / "dll").string();
    case Place::CurrentFolder: return (tree / "cwd").string();
    case Place::PathFolder: return (tree / "path").string();
    case Place::Elsewhere: return (tree / "else").string();
    }
    return root;
}

// The search goes on behind the inserted value, so a value that contains the token is not replaced
// again. The token must not be empty, since that would match everywhere without end.
std::string replaceAll(std::string text, const std::string& token, const std::string& value)
{
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
    return text;
}

// Win32 keeps the drive letter as the caller wrote it (seen under Wine); the
// subset always answers Z:. Nothing reads its case.
std::string withUpperDrive(std::string path)
{
    if (tolvartesting::hasDrive(path))
        path[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    return path;
}

// Fills a case's placeholders in once the temporary tree's path is known. With a root of Z:\tmp\t,
// "{Z}\else\abs.dll" becomes "Z:\tmp\t\else\abs.dll" and "{z}/else/abs.dll" becomes
// "z:/tmp/t/else/abs.dll".
std::string expandRequest(const LoadCase& c, const std::string& root)
{
    if (c.request == nullptr)
        return c.file;
    std::string lowerSlashes = windowsPathOf(root);
    // Relies on the Windows form of the path starting with its drive letter.
    lowerSlashes[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lowerSlashes[0])));
    lowerSlashes = replaceAll(lowerSlashes, "\\", "/");
    std::string request = replaceAll(c.request, "{Z}", windowsPathOf(root));
    request = replaceAll(request, "{z}", lowerSlashes);
    return replaceAll(request, "{/}", root);
}

class LibrarySearch : public testing::TestWithParam<LoadCase> {
protected:
    void SetUp() override
    {
        // These folders are made for every case, even those without a copy in them, so a search
        // passes through real but empty folders. The executable's folder exists already.
        for (Place place : {Place::DllDirectory, Place::CurrentFolder, Place::PathFolder, Place::Elsewhere})
            fs::create_directories(folderOf(place, tree.path()));
        fs::current_path(folderOf(Place::CurrentFolder, tree.path()));
        // The tree's folder goes in front of the existing entries, so no other folder on the path
        // can supply the file before it.
        setSearchPathVariable(
            withFolderFirst(folderOf(Place::PathFolder, tree.path()), searchPathVariable().value_or("")));
    }

    // A failed ASSERT_TRUE leaves only this function, not the test that called it; it also
    // requires the return type to be void.
    void setDllDirectory(DllDirectoryMode mode)
    {
        std::string directory = windowsPathOf(folderOf(Place::DllDirectory, tree.path()));
        if (mode != DllDirectoryMode::None) {
            ASSERT_TRUE(SetDllDirectoryA(directory.c_str()));
        }
        if (mode == DllDirectoryMode::ClearedByEmptyText) {
            ASSERT_TRUE(SetDllDirectoryA(""));
        }
        if (mode == DllDirectoryMode::ClearedByNull) {
            ASSERT_TRUE(SetDllDirectoryA(nullptr));
        }
    }

    SearchStateGuard guard;
    TempTree tree;
};

TEST_P(LibrarySearch, FindsTheFileWhereWindowsWould)
{
    const LoadCase& c = GetParam();
    for (Place place : c.places) {
        // The destination is given relative to the tree, such as "dll/Tools/x64/rel.dll" for a
        // file with folders of its own.
        if (place != Place::ExecutableFolder)
            tree.place(nativeFormOf(WIN32_TESTLIB_A),
                       (fs::path(folderOf(place, tree.path())).lexically_relative(tree.path()) / c.file).string());
    }
    setDllDirectory(c.dllDirectory);
    std::string request = expandRequest(c, tree.path());

    // Clears the code so that the one read after a failure must come from the load.
    SetLastError(ERROR_SUCCESS);
    HMODULE module = LoadLibraryA(request.c_str());

    if (c.error != ERROR_SUCCESS) {
        EXPECT_EQ(module, nullptr);
        EXPECT_EQ(GetLastError(), c.error);
        return;
    }
    ASSERT_NE(module, nullptr) << "error " << GetLastError();
    std::string expected = (fs::path(folderOf(c.winner, tree.path())) / c.file).string();
    // The copies are alike, so only the module's file name tells which of them was loaded.
    EXPECT_EQ(withUpperDrive(moduleFileName(module)), windowsPathOf(expected));
    // Calling into the module shows that it is really mapped and usable, not just that a handle
    // came back.
    AnswerFunction answer = answerOf(module);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), kTestLibAnswer);
    EXPECT_TRUE(FreeLibrary(module));
}

// Together the rows fix the order of the search: executable's folder, DLL directory, current
// folder, search path. A DLL directory that is set takes the current folder's place: in
// CurrentFolderSkippedWhileDllDirectorySet the only copy lies in the current folder, and the load
// fails with ERROR_MOD_NOT_FOUND.
const LoadCase kLoadCases[] = {
    {"AbsoluteDriveBackslashes", {Place::Elsewhere}, "abs.dll", DllDirectoryMode::None, "{Z}\\else\\abs.dll", 0,
     Place::Elsewhere},
    {"AbsoluteLowerDriveSlashes", {Place::Elsewhere}, "abs.dll", DllDirectoryMode::None, "{z}/else/abs.dll", 0,
     Place::Elsewhere},
    {"AbsoluteThroughParentFolder", {Place::Elsewhere}, "abs.dll", DllDirectoryMode::None,
     "{Z}\\cwd\\..\\else\\.\\abs.dll", 0, Place::Elsewhere},
    {"AbsoluteIgnoresDllDirectory", {Place::Elsewhere, Place::DllDirectory}, "abs.dll", DllDirectoryMode::Set,
     "{Z}\\else\\abs.dll", 0, Place::Elsewhere},
    {"BareNameInExecutableFolder", {Place::ExecutableFolder}, kExecutableFolderLibrary.c_str(),
     DllDirectoryMode::None, nullptr, 0, Place::ExecutableFolder},
    {"ExecutableFolderBeforeDllDirectory", {Place::ExecutableFolder, Place::DllDirectory},
     kExecutableFolderLibrary.c_str(), DllDirectoryMode::Set, nullptr, 0, Place::ExecutableFolder},
    {"BareNameInDllDirectory", {Place::DllDirectory}, "dlldir.dll", DllDirectoryMode::Set, nullptr, 0,
     Place::DllDirectory},
    {"RelativeBackslashesInDllDirectory", {Place::DllDirectory}, "Tools/x64/rel.dll", DllDirectoryMode::Set,
     "Tools\\x64\\rel.dll", 0, Place::DllDirectory},
    {"DllDirectoryBeforeCurrentFolderAndPath", {Place::DllDirectory, Place::CurrentFolder, Place::PathFolder},
     "all.dll", DllDirectoryMode::Set, nullptr, 0, Place::DllDirectory},
    {"BareNameInCurrentFolder", {Place::CurrentFolder}, "cwd.dll", DllDirectoryMode::None, nullptr, 0,
     Place::CurrentFolder},
    {"RelativeSlashesInCurrentFolder", {Place::CurrentFolder}, "sub/rel.dll", DllDirectoryMode::None, nullptr, 0,
     Place::CurrentFolder},
    {"CurrentFolderBeforePath", {Place::CurrentFolder, Place::PathFolder}, "both.dll", DllDirectoryMode::None,
     nullptr, 0, Place::CurrentFolder},
    {"CurrentFolderSkippedWhileDllDirectorySet", {Place::CurrentFolder}, "cwd.dll", DllDirectoryMode::Set,
     nullptr, ERROR_MOD_NOT_FOUND, Place::CurrentFolder},
    {"CurrentFolderBackAfterNull", {Place::CurrentFolder}, "cwd.dll", DllDirectoryMode::ClearedByNull, nullptr, 0,
     Place::CurrentFolder},
    {"BareNameInPath", {Place::PathFolder}, "path.dll", DllDirectoryMode::Set, nullptr, 0, Place::PathFolder},
    {"MissingBareName", {}, "missing.dll", DllDirectoryMode::Set, nullptr, ERROR_MOD_NOT_FOUND, Place::Elsewhere},
    {"MissingAbsolute", {Place::Elsewhere}, "abs.dll", DllDirectoryMode::None, "{Z}\\else\\missing.dll",
     ERROR_MOD_NOT_FOUND, Place::Elsewhere},
    {"FolderIsNoLibrary", {Place::Elsewhere}, "abs.dll", DllDirectoryMode::None, "{Z}\\else", ERROR_MOD_NOT_FOUND,
     Place::Elsewhere},
    {"EmptyName", {Place::CurrentFolder}, "cwd.dll", DllDirectoryMode::None, "", ERROR_MOD_NOT_FOUND,
     Place::CurrentFolder},
};

// Shared by both tables of load cases. googletest needs names that are unique within one
// instantiation and made of letters, digits and underscores.
std::string caseName(const testing::TestParamInfo<LoadCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, LibrarySearch, testing::ValuesIn(kLoadCases), caseName);

#ifndef _WIN32
const LoadCase kSubsetOnlyCases[] = {
    // The subset's own conventions: a POSIX path is a path, and only Z:
    // names a drive (the POSIX tree).
    {"AbsolutePosix", {Place::Elsewhere}, "abs.dll", DllDirectoryMode::None, "{/}/else/abs.dll", 0,
     Place::Elsewhere},
    {"OtherDriveNamesNothing", {Place::Elsewhere}, "abs.dll", DllDirectoryMode::None, "C:\\else\\abs.dll",
     ERROR_MOD_NOT_FOUND, Place::Elsewhere},
    // Windows' documented rule, which Wine does not follow (it searches the
    // current folder again): the empty text clears the DLL directory and
    // keeps the current folder out of the search; only null brings it back.
    {"CurrentFolderStaysOutAfterEmptyText", {Place::CurrentFolder}, "cwd.dll", DllDirectoryMode::ClearedByEmptyText,
     nullptr, ERROR_MOD_NOT_FOUND, Place::CurrentFolder},
};

// Runs the same test body under a prefix of its own, so its names cannot clash with those of the
// common cases.
INSTANTIATE_TEST_SUITE_P(SubsetOnly, LibrarySearch, testing::ValuesIn(kSubsetOnlyCases), caseName);
#endif

TEST(LibraryLoading, NullNameLoadsNothing)
{
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
#ifndef _WIN32
    // The subset's own code; Win32 documents none (Wine answers 126).
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
#endif
}

TEST(LibraryLoading, FileThatIsNoLibraryIsABadImage)
{
    TempTree tree;
    std::string junk = (fs::path(tree.path()) / "junk.dll").string();
    // The unnamed stream is destroyed at the end of this statement, so the file is written and
    // closed before the load reads it.
    std::ofstream(junk) << "not a library\n";
    EXPECT_EQ(LoadLibraryA(windowsPathOf(junk).c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
}

// The loader looks among the modules it holds before it searches: a bare
// name that one of them has is that module, wherever the search would have
// found a file of that name first.
TEST(LibraryLoading, BareNameOfALoadedModuleIsThatModule)
{
    SearchStateGuard guard;
    TempTree tree;
    std::string held = tree.place(nativeFormOf(WIN32_TESTLIB_A), "else/Same Name.dll");
    std::string nearer = tree.place(nativeFormOf(WIN32_TESTLIB_A), "cwd/Same Name.dll");
    // Makes the nearer copy the one that a search through the current folder would find.
    fs::current_path(fs::path(nearer).parent_path());
    HMODULE first = LoadLibraryA(windowsPathOf(held).c_str());
    ASSERT_NE(first, nullptr);

    // The second spelling differs only in case and must still match. These two loads and the one
    // by full path make three holds on the module.
    for (const char* name : {"Same Name.dll", "SAME NAME.DLL"}) {
        EXPECT_EQ(LoadLibraryA(name), first) << name;
    }
    EXPECT_EQ(moduleFileName(first), windowsPathOf(held));
    // The copy in the current folder must never have been mapped, although it bears the same name.
    EXPECT_FALSE(isLibraryLoaded(nearer));
    // Two frees bring the three holds down to one, so the module must still be there after each;
    // the free after the loop ends it.
    for (int load = 1; load <= 2; ++load) {
        EXPECT_TRUE(FreeLibrary(first));
        EXPECT_TRUE(isLibraryLoaded(held)) << "each load by name is counted";
    }
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_FALSE(isLibraryLoaded(held));
}

// How a module is held once more after its first LoadLibraryA.
enum class Hold { LoadAgain, LoadByWindowsSpelling, HandleFromAddress, HandleFromAddressUnchanged, HandleByName, Pin };

struct CountCase {
    const char* name;
    std::vector<Hold> holds;
    // The first load counts as one, and each hold that raises the count adds one more.
    int freesUntilUnloaded; // 0: never unloaded
};

void PrintTo(const CountCase& c, std::ostream* os)
{
    *os << c.name;
}

class ModuleCounting : public testing::TestWithParam<CountCase> {
protected:
    // Takes one more hold on the module in the given way and checks that it leads to the same
    // handle. The address inside the module is needed only for the two ways that look it up by
    // address.
    void hold(Hold how, HMODULE expected, const std::string& path, AnswerFunction inside)
    {
        HMODULE module = nullptr;
        // With the FROM_ADDRESS flag the name parameter carries an address within the module
        // instead of a text.
        LPCSTR address = reinterpret_cast<LPCSTR>(inside);
        std::string name = fs::path(path).filename().string();
        switch (how) {
        case Hold::LoadAgain: module = LoadLibraryA(path.c_str()); break;
        case Hold::LoadByWindowsSpelling: module = LoadLibraryA(windowsPathOf(path).c_str()); break;
        case Hold::HandleFromAddress:
            ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, address, &module));
            break;
        // Finds the module without raising its count, so no free is owed for it.
        case Hold::HandleFromAddressUnchanged:
            ASSERT_TRUE(GetModuleHandleExA(
                GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, address,
                &module));
            break;
        case Hold::HandleByName: ASSERT_TRUE(GetModuleHandleExA(0, name.c_str(), &module)); break;
        // A pinned module stays until the process ends, however often it is freed.
        case Hold::Pin:
            ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_PIN, name.c_str(), &module));
            break;
        }
        EXPECT_EQ(module, expected);
    }

    TempTree tree;
};

TEST_P(ModuleCounting, StaysMappedUntilTheLastFree)
{
    const CountCase& c = GetParam();
    // Every case loads a file named after itself, such as Pinned.dll, so a module that an earlier
    // case left loaded cannot be taken for this one.
    std::string path = tree.place(nativeFormOf(WIN32_TESTLIB_A), std::string(c.name) + ".dll");
    HMODULE module = LoadLibraryA(path.c_str());
    ASSERT_NE(module, nullptr);
    AnswerFunction answer = answerOf(module);
    ASSERT_NE(answer, nullptr);
    for (Hold how : c.holds)
        hold(how, module, path, answer);

    // A pinned module has no last free, so three are tried and each must succeed without unloading
    // it.
    int frees = c.freesUntilUnloaded > 0 ? c.freesUntilUnloaded : 3;
    // Does all frees but the last. For LoadedTwice it runs once, and the free after the loop is
    // the one that unloads.
    for (int i = 1; i < frees; ++i) {
        ASSERT_TRUE(FreeLibrary(module));
        ASSERT_TRUE(isLibraryLoaded(path)) << "unloaded after free " << i;
        // Safe to call only while the module is mapped; after the last free the pointer leads
        // nowhere and is not used again.
        EXPECT_EQ(answer(), kTestLibAnswer);
    }
    EXPECT_TRUE(FreeLibrary(module));
    if (c.freesUntilUnloaded == 0) {
        EXPECT_TRUE(isLibraryLoaded(path));
        return;
    }
    EXPECT_FALSE(isLibraryLoaded(path));
    // One free too many must fail, and the old handle must no longer answer for any export.
    EXPECT_FALSE(FreeLibrary(module));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(GetProcAddress(module, kTestLibAnswerName), nullptr);
}

// LoadedThrice has the first load and two more, so it needs three frees. An uncounted handle adds
// nothing, which leaves UncountedHandleFromAddress at one.
const CountCase kCountCases[] = {
    {"LoadedOnce", {}, 1},
    {"LoadedTwice", {Hold::LoadAgain}, 2},
    {"LoadedThrice", {Hold::LoadAgain, Hold::LoadAgain}, 3},
    {"LoadedAgainByWindowsSpelling", {Hold::LoadByWindowsSpelling}, 2},
    {"CountedHandleFromAddress", {Hold::HandleFromAddress}, 2},
    {"UncountedHandleFromAddress", {Hold::HandleFromAddressUnchanged}, 1},
    {"CountedHandleByName", {Hold::HandleByName}, 2},
    {"Pinned", {Hold::Pin}, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, ModuleCounting, testing::ValuesIn(kCountCases),
                         [](const testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

// Returns a string by value; a c_str() taken from it in a call's argument stays valid until that
// call has returned.
std::string builtLibrary(const char* path)
{
    return windowsPathOf(nativeFormOf(path));
}

TEST(GetProcAddress, FindsOnlyTheModulesOwnExports)
{
    HMODULE module = LoadLibraryA(builtLibrary(WIN32_TESTLIB_B).c_str());
    ASSERT_NE(module, nullptr);
    auto own = procAs<AnswerFunction>(GetProcAddress(module, "win32_testlib_b_answer"));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own(), 8);

#ifndef _WIN32
    // The subset's own concern: dlsym finds a dependency's names through the
    // library's handle, where Win32 reads only the module's export table.
    void* loaded = dlopen(WIN32_TESTLIB_B, RTLD_LAZY | RTLD_NOLOAD);
    // RTLD_NOLOAD gives a handle only for a library that is already mapped, so this also shows
    // that LoadLibraryA mapped this very file. The handle counts as a hold, which dlclose gives
    // back.
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(dlsym(loaded, "win32_testlib_dep_only"), nullptr) << "the dependency's name must be reachable";
    dlclose(loaded);
#endif

    SetLastError(ERROR_SUCCESS);
    // The name exists in a library that the module depends on, but the module does not export it
    // itself, so the answer must be null.
    EXPECT_EQ(GetProcAddress(module, "win32_testlib_dep_only"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));

    HMODULE dependency = nullptr;
    // The dependency was loaded along with the module and is found by its bare name. The count
    // stays unchanged, so the handle is not freed, and it is used only while the module still
    // holds the dependency.
    ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, "win32_testlib_dep.dll", &dependency));
    EXPECT_NE(dependency, module);
    EXPECT_NE(GetProcAddress(dependency, "win32_testlib_dep_only"), nullptr);
    EXPECT_TRUE(FreeLibrary(module));
}

struct ProcCase {
    const char* name;
    // True passes null as the module in place of the loaded library.
    bool nullModule;
    LPCSTR procName;
    DWORD error;
    bool subsetsOwnCode; // Win32 documents none (Wine answers 127); checked over the subset only
};

void PrintTo(const ProcCase& c, std::ostream* os)
{
    *os << c.name;
}

class GetProcAddressFailure : public testing::TestWithParam<ProcCase> {};

TEST_P(GetProcAddressFailure, AnswersNullWithTheCode)
{
    const ProcCase& c = GetParam();
    HMODULE module = LoadLibraryA(builtLibrary(WIN32_TESTLIB_A).c_str());
    ASSERT_NE(module, nullptr);
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetProcAddress(c.nullModule ? nullptr : module, c.procName), nullptr);
    // The code goes unchecked only when both hold: the test runs under Wine and the code is the
    // subset's own. The null answer is checked in every case.
    if (!kRunsUnderWine || !c.subsetsOwnCode) {
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_TRUE(FreeLibrary(module));
}

// A name pointer whose value fits in 16 bits is read as an ordinal, so the 7 asks for an export by
// number. "malloc" belongs to the C library, not to the module's own exports, and must not be
// found through it.
const ProcCase kProcCases[] = {
    {"MissingExport", false, "win32_testlib_a_missing", ERROR_PROC_NOT_FOUND, false},
    {"NameOfTheCLibrary", false, "malloc", ERROR_PROC_NOT_FOUND, false},
    {"OrdinalBeyondTheExports", false, reinterpret_cast<LPCSTR>(7), ERROR_PROC_NOT_FOUND, false},
    {"NullName", false, nullptr, ERROR_INVALID_PARAMETER, true},
    // Wine looks in the program's own exports, which hold no such name.
    {"NullModule", true, kTestLibAnswerName, ERROR_INVALID_PARAMETER, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, GetProcAddressFailure, testing::ValuesIn(kProcCases),
                         [](const testing::TestParamInfo<ProcCase>& info) { return std::string(info.param.name); });

TEST(GetProcAddress, UnknownModuleIsNotFound)
{
    // The address of a local variable is not null, yet no loaded module has it as its handle,
    // which sets this case apart from NullModule.
    int notAModule = 0;
    EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(&notAModule), kTestLibAnswerName), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

} // namespace
