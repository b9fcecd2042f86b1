// The deliverable as the build tree ships it: the module and the equaliser
// side by side in the bundle, and the page table in its resources naming
// the real-time plug-in types and a control for every parameter.
#include "ModuleTestSupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace moduletest {
namespace {

namespace fs = std::filesystem;

// Checks the built bundle on disk, then loads its module to learn which identifiers the page table
// has to contain. This helper reads the table as one string, in which the test searches for quoted
// id attributes. A file that cannot be opened gives an empty string, so the test asserts on that
// before it searches.
std::string contentsOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(BundleTest, ModuleEqualiserAndPageTableAreShippedTogether)
{
    const fs::path bundle = TOLVAR_AAX_BUNDLE;
    EXPECT_EQ(bundle.parent_path().filename(), "Plug-Ins");
    EXPECT_TRUE(fs::is_regular_file(bundle / "Contents" / "x64" / "ZRV Tarvine2.aaxplugin"));
    EXPECT_TRUE(fs::is_regular_file(bundle / "Contents" / "x64" / "ZRV Tarvine2.dll"));
    const std::string pageTable = contentsOf(bundle / "Contents" / "Resources" / "ZRV Tarvine2.dpm.xml");
    ASSERT_FALSE(pageTable.empty());

    aaxhost::ModuleLibrary library;
    aaxhost::RecordingCollection collection;
    std::string error;
    ASSERT_TRUE(library.load(bundle.string(), &error)) << error;
    ASSERT_EQ(library.registerEffects(collection), AAX_SUCCESS);
    const auto& effect = *collection.effects().front().descriptor;
    for (const auto* component : effect.components())
    {
        const auto native = static_cast<std::uint32_t>(component->property(AAX_eProperty_PlugInID_Native, 0));
        // Turns the 32-bit identifier into its four characters, highest byte first: 0x41424344
        // becomes "ABCD". Each cast keeps the low eight bits of the shifted value.
        const std::string code = {char(native >> 24), char(native >> 16), char(native >> 8), char(native)};
        EXPECT_NE(pageTable.find("id=\"" + code + "\""), std::string::npos) << code;
    }
    aaxhost::HostedInstance instance(library, effect, *effect.components().back(), 48000.0f);
    ASSERT_EQ(instance.create(), AAX_SUCCESS);
    // More than one parameter is required, or the loop below would pass without checking anything.
    ASSERT_GT(instance.parameterCount(), 1);
    EXPECT_NE(pageTable.find("id=\"" + instance.masterBypassID() + "\""), std::string::npos);
    // Starts at 1 because the master bypass is looked up by its identifier above, while the
    // parameters here are looked up by name.
    for (std::int32_t i = 1; i < instance.parameterCount(); ++i)
    {
        aaxhost::ParameterInfo info;
        ASSERT_EQ(instance.info(instance.parameterID(i), &info), AAX_SUCCESS);
        EXPECT_NE(pageTable.find("id=\"" + info.name + "\""), std::string::npos) << info.name;
    }
}

} // namespace
} // namespace moduletest
