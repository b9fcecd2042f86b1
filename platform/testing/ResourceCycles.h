// A module loaded and unloaded a thousand times must leave the process as it
// found it: the same mapped files and descriptors, and resident memory
// within allocator slack. For GoogleTest tests of either module.
#pragma once

#include "ConformanceChecks.h"

#include <gtest/gtest.h>

namespace tolvartesting {

// Why a tree does not hold the check. On Windows C++'s start-up makes each
// DLL's own copy of the threads runtime keep state for the loading thread
// that no unload frees: the TLS slots run out within a thousand loads.
#if defined(_WIN32)
constexpr char kResourcesNotMeasured[] =
    "a PE module's static threads runtime leaves a TLS index and two handles behind at each unload";
#else
constexpr char kResourcesNotMeasured[] = "resources are measured in the optimised Linux trees";
#endif

#if defined(__linux__)

constexpr int kLoadCycles = 1000;
constexpr int kWarmUpCycles = 20;
// Resident memory may move by allocator slack, never by a leak per cycle.
constexpr long kResidentSlackKilobytes = 4096;

// `cycle` loads, uses and unloads the module once.
template <typename Cycle>
void expectResourcesFlatOverLoadCycles(Cycle cycle)
{
    for (int i = 0; i < kWarmUpCycles; ++i)
        cycle();
    const ProcessResources before = processResources();
    for (int i = 0; i < kLoadCycles; ++i)
    {
        cycle();
        if (::testing::Test::HasFatalFailure())
            return;
    }
    const ProcessResources after = processResources();
    EXPECT_EQ(after.mappings, before.mappings);
    EXPECT_EQ(after.descriptors, before.descriptors);
    EXPECT_LE(after.residentKilobytes, before.residentKilobytes + kResidentSlackKilobytes)
        << "resident memory went from " << before.residentKilobytes << " kB to " << after.residentKilobytes << " kB";
}

#endif

} // namespace tolvartesting
