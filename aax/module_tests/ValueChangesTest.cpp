// Values between the host and the core: host changes reach the core only
// once a refresh from the core has run, the first of which a new instance
// schedules for itself; values the core reports reach the host's parameters.
#include "ModuleTestSupport.h"

namespace moduletest {
namespace {

class ValueChangesTest : public ModuleTest
{
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        // The shape has to be set before the instance is created below, since the core is built
        // from it. The three defaults differ, so a value landing on the wrong parameter shows.
        probe::nextShape().numParams = 3;
        probe::nextShape().parameters = {{"A", "", "", 0.1f}, {"B", "", "", 0.2f}, {"C", "", "", 0.3f}};
        module = std::make_unique<LoadedModule>(Core::Probe);
        ASSERT_TRUE(module->ok()) << module->error();
        instance = module->instance(2);
        ASSERT_TRUE(instance);
        // Taken right after the instance is created, while its core is still the latest one.
        core = probe::lastInstance();
    }

    // The result of the wait is dropped, so a timeout shows only in what the caller checks
    // afterwards.
    void pumpUntilPosted(std::size_t count)
    {
        module->pumpUntil([&] { return instance->context().postedValues().size() >= count; });
    }

    // Sends the core's display update request through the host callback. It only schedules the
    // refresh; the caller has to pump messages until the values are posted.
    void requestRefresh()
    {
        probe::HostRequest request;
        request.opcode = audioMasterUpdateDisplay;
        probe::callHost(core, request);
    }

    // Members are destroyed in reverse order, so the instance goes before the module whose code it
    // runs.
    std::unique_ptr<LoadedModule> module;
    std::unique_ptr<aaxhost::HostedInstance> instance;
    // Borrowed from the probe and valid only as long as the instance.
    probe::Instance* core = nullptr;
};

TEST_F(ValueChangesTest, HostChangesReachTheCoreAfterTheFirstRefresh)
{
    // The call succeeds although the value is not passed on: the core keeps its default of 0.2.
    ASSERT_EQ(instance->setValue("1", 0.7), AAX_SUCCESS);
    EXPECT_FLOAT_EQ(probe::parameterValue(core, 1), 0.2f);
    double value = 0.0;
    ASSERT_EQ(instance->value("1", &value), AAX_SUCCESS);
    EXPECT_FLOAT_EQ(static_cast<float>(value), 0.2f); // answered from the core

    requestRefresh();
    pumpUntilPosted(3);
    // The refresh told the host every core value.
    std::vector<std::string> posted;
    for (const auto& entry : instance->context().postedValues())
        posted.push_back(entry.parameterID);
    // One post per core parameter, in index order; the bypass control is not among them.
    EXPECT_EQ(posted, (std::vector<std::string>{"0", "1", "2"}));

    // The same call as before the refresh, which now changes the core.
    ASSERT_EQ(instance->setValue("1", 0.7), AAX_SUCCESS);
    EXPECT_FLOAT_EQ(probe::parameterValue(core, 1), 0.7f);
    ASSERT_EQ(instance->value("1", &value), AAX_SUCCESS);
    EXPECT_FLOAT_EQ(static_cast<float>(value), 0.7f);
}

struct FreshCase
{
    const char* label;
    Core core;
    const char* id;
    double value;
};

void PrintTo(const FreshCase& c, std::ostream* os) { *os << c.label; }

// Built on ModuleTest directly, because each case loads the core it names, while ValueChangesTest
// always loads the probe.
class FreshInstanceTest : public ModuleTest, public ::testing::WithParamInterface<FreshCase>
{
};

// With no state restored and no display update asked for, a new instance
// refreshes from its core within the refresh time: the host is told the
// core's values, and a change the host makes then reaches the core.
TEST_P(FreshInstanceTest, TakesHostChangesAfterItsOwnFirstRefresh)
{
    const FreshCase& c = GetParam();
    probe::nextShape().parameters = {{"A", "", "", 0.1f}, {"B", "", "", 0.2f}};
    LoadedModule module(c.core);
    ASSERT_TRUE(module.ok()) << module.error();
    auto instance = module.instance(2);
    ASSERT_TRUE(instance);
    const auto coreParameters = static_cast<std::size_t>(instance->parameterCount() - 1);
    ASSERT_GT(coreParameters, 1u);

    ASSERT_TRUE(module.pumpUntil([&] { return instance->context().postedValues().size() >= coreParameters; }));
    // A copy, so values posted later cannot alter the list while it is checked.
    const auto posted = instance->context().postedValues();
    // Exactly one post for each core parameter; a second refresh or a post for the bypass would
    // break the count.
    ASSERT_EQ(posted.size(), coreParameters);
    for (std::size_t i = 0; i < posted.size(); ++i)
    {
        EXPECT_EQ(posted[i].parameterID, std::to_string(i));
        double coreValue = -1.0;
        ASSERT_EQ(instance->value(posted[i].parameterID, &coreValue), AAX_SUCCESS);
        EXPECT_FLOAT_EQ(static_cast<float>(posted[i].normalizedValue), static_cast<float>(coreValue)) << i;
    }

    ASSERT_EQ(instance->setValue(c.id, c.value), AAX_SUCCESS);
    double taken = -1.0;
    ASSERT_EQ(instance->value(c.id, &taken), AAX_SUCCESS);
    EXPECT_FLOAT_EQ(static_cast<float>(taken), static_cast<float>(c.value));
}

// Without a name generator GoogleTest numbers the cases, so the labels may contain spaces; they
// appear through PrintTo.
INSTANTIATE_TEST_SUITE_P(Cores, FreshInstanceTest,
                         ::testing::Values(FreshCase{"equaliser", Core::Equaliser, "7", 0.75},
                                           FreshCase{"core that never asks for a refresh", Core::Probe, "1", 0.7}));

TEST_F(ValueChangesTest, ValuesTheCoreReportsReachTheHost)
{
    struct Case
    {
        VstInt32 index;
        float value;
        bool reaches;
    };
    // The range includes both ends, so 1.0 passes and 1.5 is dropped. Index 5 lies beyond the
    // three parameters and is dropped although its value is in range.
    const Case cases[] = {{2, 0.25f, true}, {0, 1.0f, true}, {1, 1.5f, false}, {5, 0.5f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        // Counted anew for each case. No messages are pumped, so a reported value has to be posted
        // before callHost returns.
        const std::size_t before = instance->context().postedValues().size();
        probe::HostRequest request;
        request.opcode = audioMasterAutomate;
        request.index = c.index;
        request.opt = c.value;
        probe::callHost(core, request);
        const auto& posted = instance->context().postedValues();
        ASSERT_EQ(posted.size(), before + (c.reaches ? 1 : 0));
        if (c.reaches)
        {
            EXPECT_EQ(posted.back().parameterID, std::to_string(c.index));
            EXPECT_FLOAT_EQ(static_cast<float>(posted.back().normalizedValue), c.value);
        }
    }
}

TEST_F(ValueChangesTest, TheBypassIsTheSdkBasesAndNeverReachesTheCore)
{
    // Clears the calls recorded during set-up, so that only those caused by the bypass are left to
    // check.
    probe::clearCalls(core);
    ASSERT_EQ(instance->setBypass(true), AAX_SUCCESS);
    EXPECT_TRUE(callsOfKind(core, probe::CallKind::SetParameter).empty());
    double value = 0.0;
    ASSERT_EQ(instance->value(kBypassID, &value), AAX_SUCCESS);
    EXPECT_EQ(value, 1.0);
}

} // namespace
} // namespace moduletest
