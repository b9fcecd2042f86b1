// The parameter list an instance publishes: the master bypass, then one
// parameter per core parameter with names, units, steps and texts.
#include "ModuleTestSupport.h"

namespace moduletest {
namespace {

// Kept at namespace scope because twelveParameters takes its c_str(). Behind the prefix "10: " the
// full name has 44 characters, which the length cases below rely on.
const std::string kLongCoreName = "A Very Long Core Parameter Name Of Forty"; // 40 characters

// Twelve parameters whose names exercise the cuts and the automation rule.
void twelveParameters()
{
    // The shape for the core created next, so this has to run before the module makes its
    // instance.
    probe::Shape& shape = probe::nextShape();
    shape.numParams = 12;
    shape.parameters.resize(12);
    // Index 1 is empty, 2 starts with a minus and 3 with a tilde, the three kinds that are not
    // automatable. Index 10 has the long name, and 10 and 11 have a prefix one character longer.
    const char* names[12] = {"Gain", "", "-hidden", "~tilde", "Freq", "Q", "Mix", "Drive", "Tone", "Width",
                             kLongCoreName.c_str(), "Out"};
    const char* labels[12] = {"dB", "", "", "", "Hz", "", "%", "", "", "", "ms", "dB"};
    for (int i = 0; i < 12; ++i)
    {
        shape.parameters[static_cast<std::size_t>(i)].name = names[i];
        shape.parameters[static_cast<std::size_t>(i)].label = labels[i];
    }
}

using ParametersTest = ModuleTest;

// An instance over a core with the twelve parameters above.
class TwelveParametersTest : public ModuleTest
{
protected:
    void SetUp() override
    {
        // The base resets the probe's shape, so it has to run before the twelve parameters are
        // filled in.
        ModuleTest::SetUp();
        twelveParameters();
        module = std::make_unique<LoadedModule>(Core::Probe);
        ASSERT_TRUE(module->ok()) << module->error();
        instance = module->instance(2);
        ASSERT_TRUE(instance);
        // The recorded calls are not cleared here: the test of the build order reads those made
        // during creation.
        core = probe::lastInstance();
    }

    std::unique_ptr<LoadedModule> module;
    std::unique_ptr<aaxhost::HostedInstance> instance;
    probe::Instance* core = nullptr;
};

TEST_F(TwelveParametersTest, BypassFirstThenTheDecimalIndices)
{
    // Twelve core parameters plus the bypass. The bypass takes position 0, so core index i sits at
    // position i + 1: position 1 is "0" and position 12 is "11".
    ASSERT_EQ(instance->parameterCount(), 13);
    EXPECT_EQ(instance->parameterID(0), kBypassID);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(instance->parameterID(i + 1), std::to_string(i));
    EXPECT_EQ(instance->masterBypassID(), kBypassID);
}

TEST_F(TwelveParametersTest, CoreParametersCarryNamesUnitsStepsAndTheRule)
{
    struct Case
    {
        const char* id;
        std::string name;
        std::string shortName;
        const char* unit;
        bool automatable;
    };
    // The long name is the index, a colon, a space and the core's name, cut to 31 characters; for
    // "10" that leaves 27 of the core's 40. The short name is the first four characters of the
    // same text, so "0: Gain" gives "0: G" and "11: Out" only "11: ".
    const Case cases[] = {
        {"0", "0: Gain", "0: G", "dB", true},
        {"1", "1: ", "1: ", "", false},        // empty core name
        {"2", "2: -hidden", "2: -", "", false}, // minus sign
        {"3", "3: ~tilde", "3: ~", "", false},  // tilde
        {"4", "4: Freq", "4: F", "Hz", true},
        {"10", ("10: " + kLongCoreName).substr(0, 31), "10: ", "ms", true},
        {"11", "11: Out", "11: ", "dB", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        aaxhost::ParameterInfo info;
        ASSERT_EQ(instance->info(c.id, &info), AAX_SUCCESS);
        EXPECT_EQ(info.name, c.name);
        EXPECT_EQ(info.shortName, c.shortName);
        EXPECT_EQ(info.unit, c.unit);
        EXPECT_EQ(info.automatable, c.automatable);
        EXPECT_EQ(info.steps, 100);
        EXPECT_EQ(info.type, AAX_eParameterType_Continuous);
        // Starts outside the normalized range, so an output left unwritten cannot pass for the
        // expected 0.
        double defaultValue = -1.0;
        ASSERT_EQ(instance->parameters()->GetParameterDefaultNormalizedValue(c.id, &defaultValue), AAX_SUCCESS);
        EXPECT_EQ(defaultValue, 0.0);
    }
}

// Each parameter is made whole before the next one: the core's label
// first, then its name for the long name, the automation rule and the
// short name.
TEST_F(TwelveParametersTest, EachParameterIsBuiltInTurnFromItsLabel)
{
    std::vector<std::string> seen;
    // Names asked for before the first label belong to no parameter's construction and are
    // skipped. From then on each label and name call counts, so a stray one breaks the comparison.
    for (const probe::Call& call : probe::callsOf(core))
        if (call.kind == probe::CallKind::Dispatcher && call.opcode == effGetParamLabel)
            seen.push_back("label " + std::to_string(call.index));
        else if (call.kind == probe::CallKind::Dispatcher && call.opcode == effGetParamName && !seen.empty())
            seen.push_back("name " + std::to_string(call.index));
    // One label and three names for each index, 48 entries in all, with no index begun before the
    // one ahead of it is finished.
    std::vector<std::string> expected;
    for (int i = 0; i < 12; ++i)
        for (const char* step : {"label ", "name ", "name ", "name "})
            expected.push_back(step + std::to_string(i));
    EXPECT_EQ(seen, expected);
}

TEST_F(TwelveParametersTest, NamesOfAGivenLengthAreCutFromTheLongName)
{
    const std::string longName = "10: " + kLongCoreName;
    // 44 is the exact length, 43 loses the last letter and 60 gives the whole name, as substr
    // stops at the end. 43 and 44 also show that the cut to 31 characters does not limit a request
    // by length.
    for (int length : {0, 1, 3, 4, 7, 31, 43, 44, 60})
    {
        SCOPED_TRACE(length);
        std::string name;
        ASSERT_EQ(instance->nameOfLength("10", length, &name), AAX_SUCCESS);
        EXPECT_EQ(name, longName.substr(0, static_cast<std::size_t>(length)));
    }
}

TEST_F(ParametersTest, MasterBypassNamesByLength)
{
    LoadedModule module(Core::Probe);
    ASSERT_TRUE(module.ok()) << module.error();
    auto instance = module.instance(1);
    ASSERT_TRUE(instance);
    struct Case
    {
        int length;
        const char* name;
    };
    // The bypass picks the longest of four fixed names that fits: 13, 8, 6 or 4 characters. A
    // length of 12 is one short of the full name and gives "Mast Byp". Below 4 the shortest name
    // comes back whole, longer than asked for, where a core parameter's name would be cut.
    const Case cases[] = {{100, "Master Bypass"}, {13, "Master Bypass"}, {12, "Mast Byp"}, {8, "Mast Byp"},
                          {7, "MstByp"},          {6, "MstByp"},         {5, "MByp"},     {4, "MByp"},
                          {1, "MByp"},            {0, "MByp"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.length);
        std::string name;
        ASSERT_EQ(instance->nameOfLength(kBypassID, c.length, &name), AAX_SUCCESS);
        EXPECT_EQ(name, c.name);
    }
    aaxhost::ParameterInfo info;
    ASSERT_EQ(instance->info(kBypassID, &info), AAX_SUCCESS);
    EXPECT_EQ(info.name, "Master Bypass");
    // Two steps, off and on. The texts are not symmetrical: off reads "bypass", and after
    // setBypass(true) it reads "on".
    EXPECT_EQ(info.steps, 2);
    EXPECT_EQ(info.type, AAX_eParameterType_Discrete);
    EXPECT_TRUE(info.automatable);
    EXPECT_EQ(info.value, 0.0);
    EXPECT_EQ(info.valueText, "bypass");
    ASSERT_EQ(instance->setBypass(true), AAX_SUCCESS);
    std::string text;
    ASSERT_EQ(instance->valueString(kBypassID, 0, &text), AAX_SUCCESS);
    EXPECT_EQ(text, "on");
}

// The core's text of the value the request carries ("%.4f" from the probe)
// with the unit appended directly; with a maximum length only when both fit.
TEST_F(TwelveParametersTest, TextsComeThroughTheUnitDecorator)
{
    struct Case
    {
        const char* id;
        double value;
        int maxLength;
        const char* text;
    };
    // "0.2500dB" has 8 characters, so a maximum of 8 keeps the unit and 7 drops it whole instead
    // of cutting it to "d". The number itself is not shortened: with a maximum of 3 all six
    // characters remain. Parameter "1" has no unit, so nothing is appended.
    const Case cases[] = {
        {"0", 0.25, 0, "0.2500dB"}, {"0", 0.25, 8, "0.2500dB"}, {"0", 0.25, 7, "0.2500"},
        {"0", 0.25, 3, "0.2500"},   {"1", 0.5, 0, "0.5000"},    {"4", 1.0, 0, "1.0000Hz"},
        {"4", 1.5, 0, "1.0000Hz"}, // clamped by the taper
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.maxLength));
        std::string text;
        ASSERT_EQ(instance->stringFromValue(c.id, c.value, c.maxLength, &text), AAX_SUCCESS);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(ParametersTest, WithoutCoreParametersOnlyTheBypass)
{
    struct Case
    {
        const char* what;
        Core core;
        int numParams;
        std::size_t boxes;
    };
    // Two ways to end up with the bypass alone: a core that reports no parameters, which shows no
    // message box, and no core at all, which shows one. In the second case the count of 2 has no
    // effect.
    for (const Case c : {Case{"no parameters", Core::Probe, 0, 0}, Case{"no core", Core::None, 2, 1}})
    {
        SCOPED_TRACE(c.what);
        // The fixture resets only once per test, so each round clears the shape left by the one
        // before.
        probe::reset();
        probe::nextShape().numParams = c.numParams;
        // Declared ahead of the module and the instance, so it is in place before either exists
        // and is destroyed after both.
        MessageBoxes boxes;
        LoadedModule module(c.core);
        ASSERT_TRUE(module.ok()) << module.error();
        auto instance = module.instance(2);
        ASSERT_TRUE(instance);
        ASSERT_EQ(instance->parameterCount(), 1);
        EXPECT_EQ(instance->parameterID(0), kBypassID);
        EXPECT_EQ(boxes.texts().size(), c.boxes);
    }
}

TEST_F(ParametersTest, UnknownIdentifiersAreRefused)
{
    LoadedModule module(Core::Probe);
    ASSERT_TRUE(module.ok()) << module.error();
    auto instance = module.instance(2);
    ASSERT_TRUE(instance);
    // The probe's default shape has no parameter "2". The others are a negative index, digits
    // followed by a letter, an empty text and the bypass identifier in the wrong case, so
    // identifiers are compared with regard to case.
    for (const char* id : {"2", "-1", "00x", "", "masterbypassid"})
    {
        SCOPED_TRACE(id);
        aaxhost::ParameterInfo info;
        // Reading and writing refuse an unknown identifier with the same result.
        EXPECT_EQ(instance->info(id, &info), AAX_ERROR_INVALID_PARAMETER_ID);
        EXPECT_EQ(instance->setValue(id, 0.5), AAX_ERROR_INVALID_PARAMETER_ID);
    }
}

} // namespace
} // namespace moduletest
