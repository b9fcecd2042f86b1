// Every allocation a process or the group makes while it is built may fail:
// the failure must leave as an exception, with nothing freed twice and no
// null used. Each run fails one allocation further on until a build gets
// through; a double free or a null dereference on any of those paths ends
// the program.
#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "CDAEError.h"
#include "CWrapperProcessGroup.h"
#include "CWrapperRTASProcess.h"
#include "DAEModule.h"
#include "failing_allocator.h"
#include "probe_control.h"
#include "windows.h"

namespace {

using failingAllocator::FailuresCanBeInjected;
using failingAllocator::kMostAllocations;

// Runs build with allocation number `allowed` failing; answers whether the
// build got through without meeting the failure.
template <typename Build>
bool BuildsWithFailureAt(long allowed, Build build)
{
    failingAllocator::Arm(allowed);
    bool built = false;
    try {
        build();
        built = !failingAllocator::FailureMet();
    } catch (const std::bad_alloc&) {
    } catch (const CDAEError&) {
    }
    failingAllocator::Disarm();
    return built;
}

} // namespace

namespace {

TEST(AllocationFailure, ABuildingProcessLetsEveryFailureOutAsAnException)
{
    if (!FailuresCanBeInjected())
        GTEST_SKIP() << "the allocator is not ours";
    ASSERT_TRUE(SetDllDirectoryA(PROBE_MAIN_DIR));
    bool built = false;
    long allowed = 0;
    for (; allowed < kMostAllocations && !built; ++allowed) {
        probe::reset();
        // Enough parameters of both kinds for the control list to grow.
        probe::nextShape().numParams = 5;
        probe::nextShape().parameters.resize(5);
        probe::nextShape().parameters[1].answersProperties = true;
        probe::nextShape().parameters[1].properties.flags = kVstParameterUsesIntStep;
        probe::nextShape().parameters[1].properties.maxInteger = 3;
        built = BuildsWithFailureAt(allowed, [] {
            std::unique_ptr<CEffectProcess> process(CreateRTASProcess());
            if (!process)
                throw std::bad_alloc();
        });
    }
    EXPECT_TRUE(built);
    // The wrapper, the core, the controls and the buffers each allocate.
    EXPECT_GT(allowed, 10);
    SetDllDirectoryA(nullptr);
    probe::reset();
}

TEST(AllocationFailure, TheGroupLetsEveryFailureOutAndIsDeletedAfterwards)
{
    if (!FailuresCanBeInjected())
        GTEST_SKIP() << "the allocator is not ours";
    bool opened = false;
    for (long allowed = 0; allowed < kMostAllocations && !opened; ++allowed) {
        failingAllocator::Arm(allowed);
        const int16_t result = NewPlugIn(0);
        const bool failed = failingAllocator::FailureMet();
        failingAllocator::Disarm();
        if (failed) {
            EXPECT_TRUE(result == -7003 || result == -7401) << result;
        } else {
            EXPECT_EQ(result, 0);
        }
        opened = !failed;
        if (opened) {
            EXPECT_EQ(gProcessGroup->GetNumEffectTypes(), 3);
        }
        // As the open procedure does after a failure, and the close after success.
        DeleteProcessGroup();
        EXPECT_EQ(gProcessGroup, nullptr);
    }
    EXPECT_TRUE(opened);
}

} // namespace
