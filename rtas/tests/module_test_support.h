// Shared by the module's tests: the module opened by the DAE host, the probe
// core in the place of the real one, and the DAE.DLL answers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CEffectProcess.h"
#include "DAEHost.h"
#include "dae_dll_control.h"
#include "probe_control.h"

// Effect types in the order the module lists them.
enum TypeIndex : int32_t { kMonoType = 0, kStereoType = 1, kAudioSuiteType = 2 };

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The shape of the next probe core; set before CreateProcess.
    probe::Shape& Shape() { return probe::nextShape(); }
    // The host's maximum real-time quantum, as DAE.DLL answers it.
    void SetHostQuantum(int32_t quantum);
    std::unique_ptr<DAEHostProcess> CreateProcess(int32_t typeIndex);
    probe::Instance* Probe() { return probe::lastInstance(); }
    // Frame counts of the probe's processReplacing calls since clearCalls.
    std::vector<int32_t> CoreCallFrames();
    std::vector<probe::Call> CallsOf(probe::CallKind kind);
    std::vector<probe::Call> DispatcherCalls(VstInt32 opcode);

    DAEHost host;
    int messageBoxes = 0;
};

// A ramp 1, 2, 3 ... that starts at first + 1, for checking delays.
std::vector<float> Ramp(int32_t frames, int32_t first = 0, float scale = 1.0f);
