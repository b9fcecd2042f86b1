// Values between the host and the core: host changes reach the core only
// once the core has asked for a refresh and it ran; values the core reports
// reach the host's parameters.
#include "ModuleTestSupport.h"

namespace moduletest {
namespace {

// The refresh runs on the third 100 ms tick; a busy machine may deliver the
// ticks late, so the test waits in slices up to a generous limit.
constexpr int kPumpSliceMilliseconds = 50;
constexpr int kRefreshLimitMilliseconds = 5000;

class ValueChangesTest : public ModuleTest
{
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        probe::nextShape().numParams = 3;
        probe::nextShape().parameters = {{"A", "", "", 0.1f}, {"B", "", "", 0.2f}, {"C", "", "", 0.3f}};
        module = std::make_unique<LoadedModule>(Core::Probe);
        ASSERT_TRUE(module->ok()) << module->error();
        instance = module->instance(2);
        ASSERT_TRUE(instance);
        core = probe::lastInstance();
    }

    void pumpUntilPosted(std::size_t count)
    {
        for (int waited = 0; waited < kRefreshLimitMilliseconds && instance->context().postedValues().size() < count;
             waited += kPumpSliceMilliseconds)
            module->pump(kPumpSliceMilliseconds);
    }

    void requestRefresh()
    {
        probe::HostRequest request;
        request.opcode = audioMasterUpdateDisplay;
        probe::callHost(core, request);
    }

    std::unique_ptr<LoadedModule> module;
    std::unique_ptr<aaxhost::HostedInstance> instance;
    probe::Instance* core = nullptr;
};

TEST_F(ValueChangesTest, HostChangesReachTheCoreAfterTheFirstRefresh)
{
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
    EXPECT_EQ(posted, (std::vector<std::string>{"0", "1", "2"}));

    ASSERT_EQ(instance->setValue("1", 0.7), AAX_SUCCESS);
    EXPECT_FLOAT_EQ(probe::parameterValue(core, 1), 0.7f);
    ASSERT_EQ(instance->value("1", &value), AAX_SUCCESS);
    EXPECT_FLOAT_EQ(static_cast<float>(value), 0.7f);
}

TEST_F(ValueChangesTest, ValuesTheCoreReportsReachTheHost)
{
    struct Case
    {
        VstInt32 index;
        float value;
        bool reaches;
    };
    const Case cases[] = {{2, 0.25f, true}, {0, 1.0f, true}, {1, 1.5f, false}, {5, 0.5f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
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
    probe::clearCalls(core);
    ASSERT_EQ(instance->setBypass(true), AAX_SUCCESS);
    EXPECT_TRUE(callsOfKind(core, probe::CallKind::SetParameter).empty());
    double value = 0.0;
    ASSERT_EQ(instance->value(kBypassID, &value), AAX_SUCCESS);
    EXPECT_EQ(value, 1.0);
}

} // namespace
} // namespace moduletest
