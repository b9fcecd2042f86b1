// The core loader for real: a module holding the processor is copied into a
// folder tree with (or without) a probe core beside it and loaded, and the
// processor inside it loads what it finds.
#include "LoadedLibrary.h"
#include "TempFolder.h"
#include "WindowsPath.h"
#include "core/probe/probe_control.h"
#include "win32_testing.h"
#include "windows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using aaxtest::isLibraryLoaded;

using CreateProc = void* (*)();
using CoreEffectProc = AEffect* (*)(void*);
using FlagProc = int (*)(void*);
using DestroyProc = void (*)(void*);

// Turns a filesystem path into the text the Win32 calls take. The qualified call is needed: a
// std::string converts to fs::path by itself, so the bare name would pick this overload again and
// recurse without end.
std::string windowsPathOf (const fs::path& path)
{
    return tolvartesting::windowsPathOf (path.string());
}

// The returned length does not count the terminating zero and bounds the string that is built.
// When no directory is set the length is 0, which gives the empty text the "no marker" case
// compares with.
std::string dllDirectory()
{
    char text[2048] = {};
    const DWORD length = GetDllDirectoryA (sizeof text, text);
    return std::string (text, length);
}

struct Box
{
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};

// Observer for message boxes. The context is the fixture's vector of boxes, and both texts are
// copied into strings at once, so a record stays valid after the caller's buffers are gone.
// Returning IDOK lets the loader carry on as if someone had pressed the button.
int recordBox (void* context, HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    static_cast<std::vector<Box>*> (context)->push_back ({ owner, text, caption, type });
    return IDOK;
}

enum class Core
{
    none,
    main,
    Main,
    noEntry,
};

// Null stands for Core::none, where there is no file to copy. Callers must rule that value out
// first, because the result goes straight to fs::copy_file.
const char* probeFileOf (Core core)
{
    switch (core)
    {
        case Core::main: return PROBE_CORE_MAIN;
        case Core::Main: return PROBE_CORE_MAIN_CAPITAL;
        case Core::noEntry: return PROBE_CORE_NO_ENTRY;
        case Core::none: break;
    }
    return nullptr;
}

// One folder tree and what loading from it must give. An empty folder does not mean the root
// itself: it asks the test to build a folder so long that the core's path no longer fits.
struct LoadingCase
{
    const char* label;
    std::string folder;       // below the test's temporary root
    Core core;
    probe::EntryResult entry;
    // Whether a usable core is expected in the end. A core file can be loaded and still leave this
    // false, as with a library without an entry or an entry that returns null.
    bool hasCore;
    std::string box;          // the one box shown, or empty for none
    std::string dllDirectory; // below the root, "" for the empty text, "unchanged" when not set
};

void PrintTo (const LoadingCase& c, std::ostream* os) { *os << c.label; }

// A folder below root whose Windows form, with its trailing backslash, is
// `length` characters long; made of segments short enough for any file
// system.
std::string folderOfWindowsLength (const fs::path& root, std::size_t length)
{
    constexpr std::size_t longestSegment = 200;
    // With a root of 30 characters, a length of 1010 leaves 978 to fill: four segments of 200, one
    // of 174 and the four separators between them. The arithmetic is unsigned, so length must be
    // at least the root's size plus two.
    std::size_t remaining = length - windowsPathOf (root).size() - 2; // the backslashes around the folder
    std::string folder;

    while (remaining > 0)
    {
        if (! folder.empty())
        {
            folder += '/';
            --remaining;
        }

        std::size_t segment = std::min (remaining, longestSegment);

        // With 201 left, a segment of 200 would leave 1, which the next separator would use up,
        // and the folder would end in a bare slash. Taking 199 leaves 2: the separator and one
        // letter.
        if (remaining - segment == 1)
            --segment; // leave room for a whole segment after the next separator

        folder += std::string (segment, 'd');
        remaining -= segment;
    }

    return folder;
}

class CoreLoadingTest : public ::testing::TestWithParam<LoadingCase>
{
protected:
    void SetUp() override
    {
        temporary = std::make_unique<tolvartesting::TempFolder> ("aax-loading");
        ASSERT_FALSE (temporary->path().empty());
        root = temporary->path();
        probe::reset();
        // The observer keeps the address of boxes, so TearDown must unregister it before the
        // fixture is destroyed.
        Win32Testing_SetMessageBoxObserver (recordBox, &boxes);
        // A known value set beforehand lets the test tell a loader that set the empty directory
        // from one that never made the call.
        SetDllDirectoryA ("Z:\\unchanged");
    }

    void TearDown() override
    {
        Win32Testing_SetMessageBoxObserver (nullptr, nullptr);
        // The module goes before the tree is removed, since Windows does not delete a file that is
        // still mapped. It is null when the test was skipped or the load failed.
        if (module != nullptr)
            FreeLibrary (module);
        probe::reset();
        fs::remove_all (root);
        // Null brings back the default search order, so the directory set here does not reach
        // later tests in this process.
        SetDllDirectoryA (nullptr);
    }

    template <typename Proc>
    Proc entry (const char* name)
    {
        auto* address = GetProcAddress (module, name);
        // An ASSERT needs a function returning void, so a missing export is only recorded here and
        // the null address is still returned.
        EXPECT_NE (address, nullptr) << name;
        // The step through void (*)() keeps compilers from warning about a cast between unlike
        // function types.
        return reinterpret_cast<Proc> (reinterpret_cast<void (*)()> (address));
    }

    std::unique_ptr<tolvartesting::TempFolder> temporary;
    fs::path root;
    HMODULE module = nullptr;
    std::vector<Box> boxes;
};

TEST_P (CoreLoadingTest, LoadsTheCoreBesideTheModule)
{
    const auto& c = GetParam();
#ifdef _WIN32
    if (c.folder.empty())
        GTEST_SKIP() << "Windows loads no module from a path longer than MAX_PATH, so the module itself "
                        "cannot sit where its core's path would not fit the loader's buffer";
#endif
    // For the long case the module's path comes to 1014 characters and the core's to 1026. The
    // first has to fit the loader's buffer and the second must not, so changing 1010 or either
    // file name can spoil the case.
    const fs::path folder = root / (c.folder.empty() ? folderOfWindowsLength (root, 1010) : c.folder);
    fs::create_directories (folder);
    const fs::path modulePath = folder / "m.so";
    fs::copy_file (LOADER_TEST_MODULE, modulePath);
    const fs::path corePath = folder / "ZRV Tarvine2.dll";

    if (c.core != Core::none)
        fs::copy_file (probeFileOf (c.core), corePath);

    // Must be set before the session is created, because the core's entry runs while the processor
    // inside the module is being built.
    probe::nextShape().entry = c.entry;

    module = LoadLibraryA (windowsPathOf (modulePath).c_str());
    ASSERT_NE (module, nullptr) << GetLastError();

    // The session is the handle that all the later exports take, and loaderTestDestroy ends it.
    void* session = entry<CreateProc> ("loaderTestCreate")();

    auto* effect = entry<CoreEffectProc> ("loaderTestCoreEffect") (session);
    EXPECT_EQ (effect != nullptr, c.hasCore);
    EXPECT_EQ (entry<FlagProc> ("loaderTestCoreReady") (session) != 0, c.hasCore);

    if (c.box.empty())
    {
        // The streamed text is evaluated only when the expectation fails, so front() is never
        // called on an empty vector.
        EXPECT_TRUE (boxes.empty()) << boxes.front().text;
    }
    else
    {
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_EQ (boxes[0].text, c.box);
        EXPECT_EQ (boxes[0].caption, "");
        EXPECT_EQ (boxes[0].type, 0u);
        EXPECT_EQ (boxes[0].owner, nullptr);
    }

    if (c.dllDirectory == "unchanged")
        EXPECT_EQ (dllDirectory(), "Z:\\unchanged");
    else
        EXPECT_EQ (dllDirectory(), c.dllDirectory.empty() ? "" : windowsPathOf (root / c.dllDirectory));

    // The file stays loaded even when its entry is missing or returns null. "unchanged" marks the
    // one case where the loader gives up before it reaches the file, although the file is there.
    const bool coreFileLoads = c.core != Core::none && c.dllDirectory != "unchanged";
    EXPECT_EQ (entry<FlagProc> ("loaderTestHasCoreModule") (session) != 0, coreFileLoads);
    EXPECT_EQ (isLibraryLoaded (corePath), coreFileLoads);

    if (c.hasCore)
    {
        auto* instance = probe::instanceFor (effect);
        ASSERT_NE (instance, nullptr);
        EXPECT_NE (effect->resvd1, 0);
        // The whole list is compared, so an extra, missing or reordered call to the core fails as
        // well.
        EXPECT_EQ (probe::dispatcherOpcodes (instance),
                   (std::vector<VstInt32> { effOpen, effMainsChanged, effSetSampleRate, effSetBlockSize,
                                            effMainsChanged }));
    }

    // Has to run before TearDown frees the module, because the session's code lives in it.
    entry<DestroyProc> ("loaderTestDestroy") (session);

    EXPECT_FALSE (isLibraryLoaded (corePath));

    // The probe's records are read after the core library has gone. An instance whose entry
    // returned null was never opened for the processor, so it must not be closed either. Cases
    // that made no instance pass through without a turn.
    for (auto* instance : probe::instances())
    {
        EXPECT_EQ (probe::isClosed (instance), c.hasCore);

        if (c.hasCore)
        {
            EXPECT_EQ (probe::dispatcherOpcodes (instance).back(), effClose);
        }
    }
}

// The DLL directory is the path up to and including the folder that contains the marker, so "My
// Plug-Ins Folder" is kept whole. Code 126 is the Win32 error for a module not found, 206 the one
// for a file name that is too long.
INSTANTIATE_TEST_SUITE_P (
    Trees, CoreLoadingTest,
    ::testing::Values (
        LoadingCase { "main under Plug-Ins", "Plug-Ins/Tools/x64", Core::main, probe::EntryResult::Record, true, "",
                      "Plug-Ins" },
        LoadingCase { "Main only", "Plug-Ins/x64", Core::Main, probe::EntryResult::Record, true, "", "Plug-Ins" },
        LoadingCase { "marker inside a folder name", "My Plug-Ins Folder/x64", Core::main, probe::EntryResult::Record,
                      true, "", "My Plug-Ins Folder" },
        LoadingCase { "no marker", "modules/x64", Core::main, probe::EntryResult::Record, true, "", "" },
        LoadingCase { "neither entry", "Plug-Ins/Tools/x64", Core::noEntry, probe::EntryResult::Record, false,
                      "Plug-in core lib failed to load.", "Plug-Ins" },
        LoadingCase { "entry returns null", "Plug-Ins/Tools/x64", Core::main, probe::EntryResult::Null, false,
                      "Plug-in core lib failed to load.", "Plug-Ins" },
        LoadingCase { "missing core", "Plug-Ins/Tools/x64", Core::none, probe::EntryResult::Record, false,
                      "Cant Load ZRV Tarvine2.dll code=126", "Plug-Ins" },
        LoadingCase { "core path too long", "", Core::main, probe::EntryResult::Record, false,
                      "Cant Load ZRV Tarvine2.dll code=206", "unchanged" }));

} // namespace
