/*
 * Runs two checks against three DLL folders: the full DLL, one lacking the quantum export, and an
 * empty folder. SetUp resets the control state and points the loader at the case's folder, so a
 * lookup of the DLL by name sees that case. The tests then compare answers and call counters with
 * what the case says should be found.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "FicGestalt.h"
#include "dae_dll_control.h"
#include "windows.h"

namespace {
typedef int32_t(__attribute__((stdcall)) * QuantumProc)();

struct DllCase {
    const char* name;
    std::string folder;
    bool gestaltFound;
    bool quantumFound;
};

void PrintTo(const DllCase& c, std::ostream* os) { *os << c.name; }

class DaeDll : public ::testing::TestWithParam<DllCase> {
protected:
    void SetUp() override
    {
        DAEControl_Reset();
        ASSERT_TRUE(SetDllDirectoryA(GetParam().folder.c_str()));
    }
    // Null puts the default search order back, so one case's folder does not leak into the next.
    void TearDown() override { SetDllDirectoryA(nullptr); }
};

TEST_P(DaeDll, GestaltAnswersWhatTheTestSetOrLeavesTheAnswerAlone)
{
    const DllCase& c = GetParam();
    DAEControl_SetGestalt(kFicGestaltMaxRTASQuantum, 64, 0);
    DAEControl_SetGestalt(DAEFourCC("fail"), 9, -5);
    const struct {
        OSType selector;
        int32_t result;
        int32_t answer;
    } cases[] = {{kFicGestaltMaxRTASQuantum, 0, 64}, {DAEFourCC("fail"), -5, 9}, {DAEFourCC("none"), kDAEBadParameter, 1}};
    for (const auto& q : cases) {
        // Starts at 1 so that an untouched answer shows: the unset selector and the absent DLL
        // must both leave it at 1.
        int32_t answer = 1;
        const int32_t result = FicGestalt(q.selector, &answer);
        if (c.gestaltFound) {
            EXPECT_EQ(q.result, result);
            EXPECT_EQ(q.answer, answer);
        } else {
            EXPECT_EQ(kDAEServiceUnavailable, result);
            EXPECT_EQ(1, answer);
        }
    }
    // All three queries reach the DLL when it is found, the unset selector included.
    EXPECT_EQ(c.gestaltFound ? 3 : 0, DAEControl_GetGestaltCalls());
}

TEST_P(DaeDll, QuantumServiceIsExportedUnderItsDecoratedName)
{
    const DllCase& c = GetParam();
    HMODULE dll = LoadLibraryA(DAE_DLL_NAME);
    // gestaltFound also stands for the DLL being loadable at all.
    if (!c.gestaltFound) {
        EXPECT_EQ(nullptr, dll);
        return;
    }
    ASSERT_NE(nullptr, dll);
    FARPROC found = GetProcAddress(dll, DAE_MAX_QUANTUM_EXPORT);
    EXPECT_EQ(nullptr, GetProcAddress(dll, "_FicGetMaximumRTASQuantum_0"));
    if (c.quantumFound) {
        ASSERT_NE(nullptr, found);
        auto quantum = reinterpret_cast<QuantumProc>(reinterpret_cast<void*>(found));
        // Zero and a negative value must come back unaltered too; these four calls make up the
        // count below, which started from the reset in SetUp.
        for (int32_t value : {0, -3, 1, 512}) {
            DAEControl_SetMaximumQuantum(value);
            EXPECT_EQ(value, quantum());
        }
        EXPECT_EQ(4, DAEControl_GetQuantumCalls());
    } else {
        EXPECT_EQ(nullptr, found);
    }
    FreeLibrary(dll);
}

INSTANTIATE_TEST_SUITE_P(Folders, DaeDll,
                         ::testing::Values(DllCase{"Full", DAE_DLL_FOLDER, true, true},
                                           DllCase{"NoQuantum", DAE_DLL_FOLDER "/noquantum", true, false},
                                           DllCase{"NoDll", EMPTY_FOLDER, false, false}),
                         [](const ::testing::TestParamInfo<DllCase>& info) { return std::string(info.param.name); });
}  // namespace
