// The native process procedure allocates nothing once the instance runs:
// not on a plain block, not under bypass, not with the transport moving.
#include "ArmedAllocations.h"
#include "ModuleTestSupport.h"

namespace moduletest {
namespace {

using tolvartesting::ArmedAllocations;

constexpr int kFrames = 256;

using AllocationTest = ModuleTest;

TEST_F(AllocationTest, TheCounterSeesAllocations)
{
    ArmedAllocations armed;
    auto* memory = new std::vector<int>(100);
    delete memory;
    EXPECT_GE(armed.count(), 2);
}

TEST_F(AllocationTest, NativeProcessProcedureAllocatesNothing)
{
    struct Case
    {
        const char* what;
        int channels;
        bool bypass;
        bool playing;
    };
    const Case cases[] = {{"stereo", 2, false, false}, {"mono", 1, false, true}, {"bypassed", 2, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        probe::reset();
        LoadedModule module(Core::Probe);
        ASSERT_TRUE(module.ok()) << module.error();
        auto instance = module.instance(c.channels);
        ASSERT_TRUE(instance);
        std::vector<std::vector<float>> in(static_cast<std::size_t>(c.channels), std::vector<float>(kFrames, 0.5f));
        std::vector<std::vector<float>> out(static_cast<std::size_t>(c.channels), std::vector<float>(kFrames));
        std::vector<float*> inPointers, outPointers;
        for (int ch = 0; ch < c.channels; ++ch)
        {
            inPointers.push_back(in[static_cast<std::size_t>(ch)].data());
            outPointers.push_back(out[static_cast<std::size_t>(ch)].data());
        }
        instance->setBypass(c.bypass);
        instance->context().transport().playing = c.playing;
        // The first block prepares the core for the new length; the ones
        // after it are the running state.
        instance->process(inPointers.data(), outPointers.data(), kFrames);
        {
            ArmedAllocations armed;
            for (int block = 0; block < 8; ++block)
            {
                instance->context().transport().ticks += 960000;
                instance->process(inPointers.data(), outPointers.data(), kFrames);
            }
            EXPECT_EQ(armed.count(), 0);
        }
    }
}

} // namespace
} // namespace moduletest
