// A module loaded and unloaded a thousand times must leave the process as it
// found it: the same mapped files and descriptors, and resident memory
// within allocator slack. For GoogleTest tests of either module.
#pragma once

#include "ConformanceChecks.h"

#include <gtest/gtest.h>

namespace tolvartesting {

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
