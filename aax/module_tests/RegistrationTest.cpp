// What the module describes to a host when it is registered.
#include "ModuleTestSupport.h"

namespace moduletest {
namespace {

using aaxhost::DescriptionLog;

// The value is printed after conversion to the SDK's property value type, so an entry has to match
// the log as decimal text: CanBypass with 1 ends in " 1".
std::string property(AAX_EProperty id, std::uint32_t value)
{
    return "AddProperty " + std::to_string(id) + " " + std::to_string(static_cast<AAX_CPropertyValue>(value));
}

// One component's part of the log.
DescriptionLog componentLines(std::uint32_t stem, const char* native, const char* audioSuite)
{
    // Packs the first four characters of a literal, so "ZTVs" gives the same number as
    // AAX_FourCC('Z', 'T', 'V', 's'). An identifier passed in must have at least four characters.
    auto code = [](const char* c) { return AAX_FourCC(c[0], c[1], c[2], c[3]); };
    // The order of the entries is part of the expectation, because the logs are compared element
    // by element. Each component contributes 17 lines: seven up to the property map, eight
    // properties and two closing calls.
    return {"NewComponentDescriptor",
            "AddAudioIn 0",
            "AddAudioOut 1",
            "AddAudioBufferLength 2",
            "AddDataInPort 3 4 1",
            "AddPrivateData 4 8 0",
            "NewPropertyMap",
            property(AAX_eProperty_ManufacturerID, code("ZRVt")),
            property(AAX_eProperty_ProductID, code("ZzTV")),
            property(AAX_eProperty_CanBypass, 1),
            property(AAX_eProperty_InputStemFormat, stem),
            property(AAX_eProperty_OutputStemFormat, stem),
            property(AAX_eProperty_PlugInID_Native, code(native)),
            property(AAX_eProperty_PlugInID_AudioSuite, code(audioSuite)),
            property(AAX_eProperty_Constraint_MultiMonoSupport, 0),
            "AddProcessProc_Native",
            "AddComponent"};
}

// Joins the effect's own calls, the two components and the collection's closing calls: 7 + 2 * 17
// + 5 = 46 entries. A call added to the module's registration has to be added here at the same
// position.
DescriptionLog expectedLog()
{
    DescriptionLog log = {"NewDescriptor",
                          "AddName ZRV Tarvine2",
                          "AddName ZRV Tarvine2",
                          "AddCategory 1",
                          "AddResourceInfo 1 ZRV Tarvine2.dpm.xml",
                          "AddProcPtr 1",
                          "AddProcPtr 0"};
    // The stems are written as raw numbers and appear in the log as 1 and 65538. "ZTVm" occurs in
    // both components, as the AudioSuite identifier of the first and the Native identifier of the
    // second.
    for (const auto& lines : {componentLines(0x00000001u, "ZTVs", "ZTVm"), componentLines(0x00010002u, "ZTVm", "ZTVa")})
        log.insert(log.end(), lines.begin(), lines.end());
    // The escaped quotes belong to the effect identifier itself. The version is logged in decimal,
    // so 0x00020004 becomes "SetPackageVersion 131076".
    const DescriptionLog tail = {"AddEffect \"com.zrvtonecraft.aax.ztv\"",
                                 "SetManufacturerName ZRVtonecraft",
                                 "AddPackageName ZRV Tarvine2",
                                 "AddPackageName ZRV Tarvine2",
                                 "SetPackageVersion " + std::to_string(0x00020004)};
    log.insert(log.end(), tail.begin(), tail.end());
    return log;
}

using RegistrationTest = ModuleTest;

TEST_F(RegistrationTest, DescribesEveryCallInOrder)
{
    LoadedModule module(Core::Probe);
    ASSERT_TRUE(module.ok()) << module.error();
    // Comparing whole logs makes a missing, additional or reordered call fail, not just a wrong
    // argument.
    EXPECT_EQ(module.collection().log(), expectedLog());
}

TEST_F(RegistrationTest, OneEffectWithTheMonoComponentFirst)
{
    LoadedModule module(Core::Probe);
    ASSERT_TRUE(module.ok()) << module.error();
    // These size checks are fatal because the code below takes the effect and indexes both
    // components.
    ASSERT_EQ(module.collection().effects().size(), 1u);
    const auto& effect = module.effect();
    ASSERT_EQ(effect.components().size(), 2u);

    struct Expected
    {
        std::uint32_t stem;
        AAX_CTypeID native;
        AAX_CTypeID audioSuite;
    };
    const Expected expected[] = {
        {AAX_eStemFormat_Mono, AAX_FourCC('Z', 'T', 'V', 's'), AAX_FourCC('Z', 'T', 'V', 'm')},
        {AAX_eStemFormat_Stereo, AAX_FourCC('Z', 'T', 'V', 'm'), AAX_FourCC('Z', 'T', 'V', 'a')},
    };
    for (std::size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        const auto& component = *effect.components()[i];
        // A property that was not set reads as -1, which becomes 0xFFFFFFFF here and matches none
        // of the expected values.
        auto value = [&](AAX_EProperty p) { return static_cast<std::uint32_t>(component.property(p, -1)); };
        EXPECT_EQ(value(AAX_eProperty_InputStemFormat), expected[i].stem);
        EXPECT_EQ(value(AAX_eProperty_OutputStemFormat), expected[i].stem);
        EXPECT_EQ(value(AAX_eProperty_PlugInID_Native), expected[i].native);
        EXPECT_EQ(value(AAX_eProperty_PlugInID_AudioSuite), expected[i].audioSuite);
        ASSERT_EQ(component.processProcs().size(), 1u);
        // Both components must register the same process function. The first pass compares
        // component 0 with itself, so the second pass is the one that tells; the fatal size check
        // of the first pass has by then covered component 0's list.
        EXPECT_EQ(component.processProcs().front().proc, effect.components()[0]->processProcs().front().proc);
        EXPECT_EQ(component.processProcs().front().instanceInitProc, nullptr);
        EXPECT_EQ(component.processProcs().front().backgroundProc, nullptr);
        EXPECT_FALSE(component.processProcs().front().askedForProcID);
    }
    EXPECT_NE(effect.procPtr(kAAX_ProcPtrID_Create_EffectGUI), nullptr);
    EXPECT_NE(effect.procPtr(kAAX_ProcPtrID_Create_EffectParameters), nullptr);
}

TEST_F(RegistrationTest, IdentifierCarriesItsQuotes)
{
    LoadedModule module(Core::Probe);
    ASSERT_TRUE(module.ok()) << module.error();
    const std::string& id = module.collection().effects().front().effectID;
    // With at least two characters, the quotes checked below are two separate ones; a lone quote
    // would otherwise pass both checks.
    ASSERT_GE(id.size(), 2u);
    EXPECT_EQ(id.front(), '"');
    EXPECT_EQ(id.back(), '"');
}

// The GUI support held during registration is shut down again when no
// instance holds it: the module then has no message loop to run.
TEST_F(RegistrationTest, NoDescriptorFailsAndReleasesTheGuiSupport)
{
    aaxhost::ModuleLibrary library;
    std::string error;
    ASSERT_TRUE(library.load(bundleWith(Core::Probe), &error)) << error;
    aaxhost::RecordingCollection refusing;
    // The refusal has to be set before registerEffects, which asks for the descriptor as its first
    // call.
    refusing.giveDescriptors(false);
    EXPECT_EQ(library.registerEffects(refusing), AAX_ERROR_NULL_OBJECT);
    EXPECT_TRUE(refusing.effects().empty());
    // The log ends at the refused request, so nothing more was called on the collection after it.
    EXPECT_EQ(refusing.log(), DescriptionLog{"NewDescriptor"});
    EXPECT_EQ(library.runPendingMessages(0), AAX_ERROR_NOT_INITIALIZED);
    EXPECT_EQ(library.canUnloadNow(), AAX_SUCCESS);
}

TEST_F(RegistrationTest, GuiSupportLivesWithTheInstancesOnly)
{
    LoadedModule module(Core::Probe);
    ASSERT_TRUE(module.ok()) << module.error();
    EXPECT_EQ(module.library().runPendingMessages(0), AAX_ERROR_NOT_INITIALIZED);
    {
        // Two instances hold the GUI support, so that releasing one can be told apart from
        // releasing the last.
        auto first = module.instance(2);
        auto second = module.instance(1);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(module.library().runPendingMessages(0), AAX_SUCCESS);
        // 1 is the answer for a module still in use; it turns to AAX_SUCCESS once the last
        // instance is gone.
        EXPECT_EQ(module.library().canUnloadNow(), 1);
        first.reset();
        EXPECT_EQ(module.library().runPendingMessages(0), AAX_SUCCESS);
    }
    // The second instance ended with the scope above, which leaves the message loop without a
    // holder.
    EXPECT_EQ(module.library().runPendingMessages(0), AAX_ERROR_NOT_INITIALIZED);
    EXPECT_EQ(module.library().canUnloadNow(), AAX_SUCCESS);
}

TEST_F(RegistrationTest, ARefusedComponentLeavesTheOtherDescribed)
{
    struct Case
    {
        int refused;
        std::uint32_t remainingStem;
    };
    // Component requests count from 0 in registration order: refusing request 0, the mono one,
    // leaves stereo, and refusing request 1 leaves mono.
    for (const Case c : {Case{0, AAX_eStemFormat_Stereo}, Case{1, AAX_eStemFormat_Mono}})
    {
        SCOPED_TRACE(c.refused);
        // Each case loads the library and fills a collection of its own, so nothing registered by
        // the previous case is counted.
        aaxhost::ModuleLibrary library;
        std::string error;
        ASSERT_TRUE(library.load(bundleWith(Core::Probe), &error)) << error;
        aaxhost::RecordingCollection collection;
        collection.refuseComponentRequest(c.refused);
        // Losing one component does not fail the registration as a whole.
        ASSERT_EQ(library.registerEffects(collection), AAX_SUCCESS);
        const auto& components = collection.effects().front().descriptor->components();
        ASSERT_EQ(components.size(), 1u);
        EXPECT_EQ(static_cast<std::uint32_t>(components[0]->property(AAX_eProperty_InputStemFormat, -1)),
                  c.remainingStem);
    }
}

TEST_F(RegistrationTest, EntriesAnswerAsTheHostExpects)
{
    LoadedModule module(Core::Probe);
    ASSERT_TRUE(module.ok()) << module.error();
    EXPECT_EQ(module.library().sdkVersion(), kAAX_StandInSDKVersion);
    // Starts at a nonzero value so that the 0 expected below proves that the entry cleared it.
    AAX_CTypeID component = 1;
    EXPECT_EQ(module.library().registerComponent(0, &component), AAX_ERROR_INVALID_PARAMETER_INDEX);
    EXPECT_EQ(component, 0u);
    IACFUnknown* object = nullptr;
    // The pointer is one the effect registered, so the refusal comes from the unknown identifier
    // 7. The next call turns this round, with a known identifier and no pointer, and gets a
    // different error.
    EXPECT_EQ(module.library().createObject(7, module.effect().procPtr(0), &object), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(module.library().createObject(kAAX_ProcPtrID_Create_EffectParameters, nullptr, &object),
              AAX_ERROR_NULL_OBJECT);
}

} // namespace
} // namespace moduletest
