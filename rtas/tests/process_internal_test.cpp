// What no host can watch from outside: the destructor's wait for a render
// that is still running, and the module's group entry points.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "CWrapperProcessGroup.h"
#include "CWrapperRTASProcess.h"
#include "DAEModule.h"
#include "probe_control.h"
#include "windows.h"

namespace {

// A process whose render flag a test raises as a running render would.
class HeldProcess : public CWrapperRTASProcess {
public:
    std::atomic<int32_t>& Busy() { return renderBusy; }
};

TEST(ProcessDestruction, WaitsForARunningRenderBeforeReleasingTheCore)
{
    probe::reset();
    ASSERT_TRUE(SetDllDirectoryA(PROBE_MAIN_DIR));
    auto* process = new HeldProcess();
    probe::Instance* core = probe::lastInstance();
    ASSERT_NE(core, nullptr);
    std::atomic<int32_t>& busy = process->Busy();
    busy.store(1);
    std::atomic<bool> destroyed{false};
    std::thread destroyer([&] {
        delete process;
        destroyed.store(true);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(destroyed.load());
    EXPECT_FALSE(probe::isClosed(core));
    busy.store(0);
    destroyer.join();
    EXPECT_TRUE(probe::isClosed(core));
    SetDllDirectoryA(nullptr);
    probe::reset();
}

struct StateCase {
    int32_t latency;
    uint16_t readIndex;
};

TEST(ProcessConstruction, RingIndicesTrailByTheCoreLatency)
{
    // A latency beyond the rings is held at the longest exact delay.
    const StateCase cases[] = {{0, 0}, {1, 65535}, {1000, 64536}, {65535, 1}, {70000, 1}};
    ASSERT_TRUE(SetDllDirectoryA(PROBE_MAIN_DIR));
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.latency);
        probe::reset();
        probe::nextShape().initialDelay = c.latency;
        CWrapperRTASProcess process;
        EXPECT_EQ(process.GetBypassWriteIndex(), 0);
        EXPECT_EQ(process.GetBypassReadIndex(), c.readIndex);
    }
    SetDllDirectoryA(nullptr);
    probe::reset();
}

TEST(ProcessGroupEntry, NewPlugInPublishesTheGroupAndDeleteClearsItTwice)
{
    ASSERT_EQ(NewPlugIn(0), 0);
    ASSERT_NE(gProcessGroup, nullptr);
    EXPECT_EQ(gProcessGroup->GetNumEffectTypes(), 3);
    DeleteProcessGroup();
    EXPECT_EQ(gProcessGroup, nullptr);
    DeleteProcessGroup();
    EXPECT_EQ(gProcessGroup, nullptr);
}

} // namespace
