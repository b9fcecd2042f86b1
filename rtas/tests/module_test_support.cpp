/*
 * Opens the wrapper module in a simulated host for each test, with a recording probe core beneath
 * it, and undoes this afterwards. The helpers read the calls recorded by the latest core and
 * narrow them by kind, then by opcode or to frame counts. A test therefore has to create its
 * process before it asks for calls.
 */
#include "module_test_support.h"

#include "dae_dll_control.h"
#include "win32_testing.h"

namespace {

int CountBox(void* context, HWND, LPCSTR, LPCSTR, UINT)
{
    ++*static_cast<int*>(context);
    return 0;
}

} // namespace

void ModuleTest::SetUp()
{
    probe::reset();
    DAEControl_Reset();
    SetHostQuantum(64);
    Win32Testing_SetMessageBoxObserver(CountBox, &messageBoxes);
    ASSERT_TRUE(SetDllDirectoryA(PROBE_MAIN_DIR));
    // Comes last, so the module meets the quantum, the observer and the DLL directory already in
    // place.
    ASSERT_EQ(host.Open(WRAPPER_MODULE_PATH), kDAENoError);
}

void ModuleTest::TearDown()
{
    host.Close();
    SetDllDirectoryA(nullptr);
    // The observer holds a pointer into this fixture and must not outlive it.
    Win32Testing_SetMessageBoxObserver(nullptr, nullptr);
    probe::reset();
}

void ModuleTest::SetHostQuantum(int32_t quantum)
{
    DAEControl_SetGestalt(DAEFourCC("vqta"), 1, kDAENoError);
    DAEControl_SetMaximumQuantum(quantum);
}

std::unique_ptr<DAEHostProcess> ModuleTest::CreateProcess(int32_t typeIndex)
{
    return host.CreateProcess(typeIndex);
}

std::vector<probe::Call> ModuleTest::CallsOf(probe::CallKind kind)
{
    std::vector<probe::Call> out;
    for (const probe::Call& call : probe::callsOf(Probe()))
        if (call.kind == kind)
            out.push_back(call);
    return out;
}

std::vector<probe::Call> ModuleTest::DispatcherCalls(VstInt32 opcode)
{
    std::vector<probe::Call> out;
    for (const probe::Call& call : CallsOf(probe::CallKind::Dispatcher))
        if (call.opcode == opcode)
            out.push_back(call);
    return out;
}

std::vector<int32_t> ModuleTest::CoreCallFrames()
{
    std::vector<int32_t> frames;
    for (const probe::Call& call : CallsOf(probe::CallKind::ProcessReplacing))
        frames.push_back(call.frames);
    return frames;
}

std::vector<float> Ramp(int32_t frames, int32_t first, float scale)
{
    std::vector<float> ramp(static_cast<std::size_t>(frames));
    // Counting from first + 1 keeps 0 out of the default ramp, so silence cannot pass for signal.
    for (int32_t n = 0; n < frames; ++n)
        ramp[static_cast<std::size_t>(n)] = static_cast<float>(first + n + 1) * scale;
    return ramp;
}
