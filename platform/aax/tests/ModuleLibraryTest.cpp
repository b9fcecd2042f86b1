// Where the host looks for a bundle's binary, and what it says when the
// bundle is not there or holds none.
#include "aax_host/ModuleLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Both cases repeat the bundle's own name for the binary below Contents/x64. The second path ends
// in a slash and holds a space: the slash must not leave that name empty or double the separator.
TEST(ModuleLibrary, BinaryInsideTheBundle)
{
    struct Case
    {
        const char* bundle;
        const char* binary;
    };
    for (const Case c : {Case{"Plug-Ins/X.aaxplugin", "Plug-Ins/X.aaxplugin/Contents/x64/X.aaxplugin"},
                         Case{"/a/Plug-Ins/Y Z.aaxplugin/", "/a/Plug-Ins/Y Z.aaxplugin/Contents/x64/Y Z.aaxplugin"}})
        EXPECT_EQ(aaxhost::ModuleLibrary::binaryPathOf(c.bundle), c.binary);
}

TEST(ModuleLibrary, MissingBundleOrBinaryIsTold)
{
    namespace fs = std::filesystem;
    // The directory exists but holds nothing, so this load gets past the bundle check and stops at
    // the binary.
    const fs::path empty = fs::temp_directory_path() / "tolvar-aax-host-empty.aaxplugin";
    fs::create_directories(empty);
    struct Case
    {
        std::string bundle;
        const char* message;
    };
    for (const Case& c : {Case{"/nonexistent/None.aaxplugin", "no module bundle at"},
                          Case{empty.string(), "holds no module binary"}})
    {
        aaxhost::ModuleLibrary library;
        std::string error;
        EXPECT_FALSE(library.load(c.bundle, &error));
        // Only part of the message is compared, so the wording around it may change.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_FALSE(library.loaded());
        aaxhost::RecordingCollection collection;
        EXPECT_EQ(library.registerEffects(collection), AAX_ERROR_NOT_INITIALIZED);
    }
    // The checks above are EXPECT, not ASSERT, so a failed one still reaches this cleanup.
    fs::remove_all(empty);
}

} // namespace
