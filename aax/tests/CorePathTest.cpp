// Where the core is looked for, from the module's own path.
#include "processor/CorePath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// One module path and the location expected from it. When fits is false, all three texts must come
// back empty, not half filled.
struct CoreLocationCase
{
    const char* label;
    std::string modulePath;
    bool fits;
    std::string moduleFolder;
    std::string coreLibraryPath;
    std::string dllDirectory;
};

void PrintTo (const CoreLocationCase& c, std::ostream* os) { *os << c.label; }

// A folder of `length` characters ending in a backslash, under C:\.
std::string folderOfLength (std::size_t length)
{
    // For a length of 10 this gives the three characters of the drive, six letters and the closing
    // backslash. The length must be at least 4, or the unsigned count of letters wraps.
    std::string folder = "C:\\";
    folder += std::string (length - folder.size() - 1, 'a');
    return folder + "\\";
}

class CoreLocationTest : public ::testing::TestWithParam<CoreLocationCase>
{
};

TEST_P (CoreLocationTest, FollowsThePlugInsFolder)
{
    const auto& c = GetParam();
    CoreLocation location;
    // Filling the record with 'x' first exposes a member that locateCore leaves unwritten, also
    // when it fails: it would show up as stray text instead of the expected string.
    std::memset (&location, 'x', sizeof location);

    EXPECT_EQ (locateCore (c.modulePath.c_str(), location), c.fits);
    EXPECT_EQ (location.moduleFolder, c.moduleFolder);
    EXPECT_EQ (location.coreLibraryPath, c.coreLibraryPath);
    EXPECT_EQ (location.dllDirectory, c.dllDirectory);
}

// Folder and file name together take capacity - 1 characters, which leaves exactly one byte for
// the terminating zero.
const std::string longestFittingFolder = folderOfLength (corePathCapacity - 1 - std::strlen (coreFileName));
// One character more than the longest fit, so the core's path would fill the buffer and leave no
// byte for the zero.
const std::string tooLongFolder = folderOfLength (corePathCapacity - std::strlen (coreFileName));
// The prefix has 12 characters and substr drops the 3 of the second drive, so the folder has
// capacity - 3 and the module path still fits. The part after the marker folder has capacity - 15,
// and the 16 of the core's file name bring the relative path to capacity + 1.
const std::string plugInsLongFolder = "C:\\Plug-Ins\\" + folderOfLength (corePathCapacity - 12).substr (3);

// Under a marker the core's path is relative to the DLL directory; without one it is the full path
// and the directory is empty. The marker is matched with its case, and the first of two wins.
INSTANTIATE_TEST_SUITE_P (
    Folders, CoreLocationTest,
    ::testing::Values (
        CoreLocationCase { "under the marker", "C:\\Audio\\Plug-Ins\\Tools\\x64\\ZRV Tarvine2.aaxplugin", true,
                           "C:\\Audio\\Plug-Ins\\Tools\\x64\\", "Tools\\x64\\ZRV Tarvine2.dll", "C:\\Audio\\Plug-Ins" },
        CoreLocationCase { "marker in another case", "C:\\Audio\\plug-ins\\x64\\ZRV Tarvine2.aaxplugin", true,
                           "C:\\Audio\\plug-ins\\x64\\", "C:\\Audio\\plug-ins\\x64\\ZRV Tarvine2.dll", "" },
        CoreLocationCase { "marker inside a folder name", "C:\\My Plug-Ins Folder\\x64\\m.aaxplugin", true,
                           "C:\\My Plug-Ins Folder\\x64\\", "x64\\ZRV Tarvine2.dll", "C:\\My Plug-Ins Folder" },
        CoreLocationCase { "module right in the marker folder", "C:\\Plug-Ins\\m.aaxplugin", true, "C:\\Plug-Ins\\",
                           "ZRV Tarvine2.dll", "C:\\Plug-Ins" },
        CoreLocationCase { "first of two markers", "D:\\Plug-Ins\\b\\Plug-Ins\\c\\m.dll", true,
                           "D:\\Plug-Ins\\b\\Plug-Ins\\c\\", "b\\Plug-Ins\\c\\ZRV Tarvine2.dll", "D:\\Plug-Ins" },
        CoreLocationCase { "no marker", "Z:\\opt\\host\\modules\\m.so", true, "Z:\\opt\\host\\modules\\",
                           "Z:\\opt\\host\\modules\\ZRV Tarvine2.dll", "" },
        CoreLocationCase { "no folder at all", "m.so", true, "", "ZRV Tarvine2.dll", "" },
        CoreLocationCase { "core path fills the buffer", longestFittingFolder + "m", true, longestFittingFolder,
                           longestFittingFolder + coreFileName, "" },
        CoreLocationCase { "core path one byte too long", tooLongFolder + "m", false, "", "", "" },
        CoreLocationCase { "relative core path too long under the marker", plugInsLongFolder + "m", false, "", "", "" },
        CoreLocationCase { "module path without room for its zero", std::string (corePathCapacity, 'a'), false, "",
                           "", "" }));

} // namespace
