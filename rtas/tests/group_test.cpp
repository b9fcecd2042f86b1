// The module's identity and effect types as the host sees them.
#include "module_test_support.h"

#include "CEffectGroup.h"

namespace {

using GroupTest = ModuleTest;

// One expected row per listed effect type. The row's position in the table is the type index, so
// the order of rows is part of what is checked.
struct TypeCase {
    OSType typeCode;
    int32_t processKind;
    std::vector<int32_t> capabilities;
    int32_t stemFormat;
};

TEST_F(GroupTest, ListsThreeTypesInOrderWithTheirCodesAndStemFormats)
{
    const TypeCase cases[] = {
        {DAEFourCC("ZTVs"), kDAEProcessKindRTAS, {7, 8, 48, 29}, kDAEStemFormatMono},
        {DAEFourCC("ZTVm"), kDAEProcessKindRTAS, {7, 8, 48, 29}, kDAEStemFormatStereo},
        {DAEFourCC("ZTVa"), kDAEProcessKindAudioSuite, {7, 8, 2, 29}, kDAEStemFormatMono},
    };
    // A wrong count ends the test here, before the loop asks for a type that is not listed.
    ASSERT_EQ(host.GetNumEffectTypes(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const DAEHostTypeInfo info = host.DescribeType(i);
        EXPECT_EQ(info.typeCode, cases[i].typeCode);
        EXPECT_EQ(info.productCode, DAEFourCC("ZzTV"));
        EXPECT_EQ(info.processKind, cases[i].processKind);
        // Compared as whole vectors, so a missing, extra or reordered capability fails too.
        EXPECT_EQ(info.capabilities, cases[i].capabilities);
        EXPECT_EQ(info.typeAttribute, 6);
        EXPECT_EQ(info.inputStemFormat, cases[i].stemFormat);
        EXPECT_EQ(info.outputStemFormat, cases[i].stemFormat);
        EXPECT_EQ(info.stemFormatArgument, 0);
    }
}

TEST_F(GroupTest, RecordsTheIdentity)
{
    CEffectGroup* group = host.Group();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetProductNumber(), 1);
    EXPECT_EQ(group->GetManufacturerCode(), DAEFourCC("ZRVt"));
    ASSERT_EQ(group->GetNumGroupCapabilities(), 1);
    EXPECT_EQ(group->GetGroupCapability(0), 14);
}

struct NameCase {
    int32_t maxLength;
    const char* product;
    const char* manufacturer;
};

TEST_F(GroupTest, NamesFitTheLengthAsked)
{
    // The longest name that fits is expected. At 12 "ZRV Tarvine2" fits exactly; at 11 it gives
    // way to the five characters of "ZRVtv", and at 4 to "ZTV". Below 3 the shortest name is cut,
    // so 2 gives "ZT" and 0 an empty string.
    const NameCase cases[] = {
        {40, "ZRV Tarvine2", "ZRVtonecraft"}, {12, "ZRV Tarvine2", "ZRVtonecraft"}, {11, "ZRVtv", "ZRV"},
        {5, "ZRVtv", "ZRV"},   {4, "ZTV", "ZRV"},  {3, "ZTV", "ZRV"},  {2, "ZT", "ZR"},  {0, "", ""},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.maxLength);
        EXPECT_EQ(host.ProductName(c.maxLength), c.product);
        EXPECT_EQ(host.ManufacturerName(c.maxLength), c.manufacturer);
        for (int32_t type = 0; type < 3; ++type)
            EXPECT_EQ(host.TypeName(type, c.maxLength), c.product);
    }
}

// SetUp opened the module once, so a single close is already the last one. The module is opened
// again before the end, which leaves TearDown the same open module as after the other tests.
TEST_F(GroupTest, LastCloseDestroysTheGroupAndTheNextOpenMakesANewOne)
{
    EXPECT_EQ(host.CallClose(), kDAENoError);
    EXPECT_EQ(host.Group(), nullptr);
    EXPECT_EQ(host.CallOpen(), kDAENoError);
    ASSERT_NE(host.Group(), nullptr);
    EXPECT_EQ(host.GetNumEffectTypes(), 3);
}

} // namespace
