/*
 * Gives each test a freshly reset probe and copies observed message boxes into the fixture's list,
 * which travels as the observer's untyped context pointer. Tests then compare those boxes and the
 * probe's recorded dispatcher calls.
 */
#include <gtest/gtest.h>

#include "wrapper_test_support.h"
#include "win32_testing.h"

namespace {

int RecordBox(void* context, HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    static_cast<std::vector<ShownBox>*>(context)->push_back({text, caption, type, owner});
    return IDOK;
}

} // namespace

void WrapperTest::SetUp()
{
    probe::reset();
    SetDllDirectoryA(PROBE_MAIN_DIR);
    Win32Testing_SetMessageBoxObserver(RecordBox, &boxes);
}

void WrapperTest::TearDown()
{
    // The observer holds the address of `boxes`, which dies with the fixture, so it is detached
    // here.
    Win32Testing_SetMessageBoxObserver(nullptr, nullptr);
    SetDllDirectoryA(nullptr);
    probe::reset();
}

std::unique_ptr<CPluginWrapper> WrapperTest::LoadedWrapper(const probe::Shape& shape, CEffectProcess* owner)
{
    probe::nextShape() = shape;
    auto wrapper = std::make_unique<CPluginWrapper>(owner);
    wrapper->SetCallback(&callback);
    wrapper->LoadCore(kCoreFileName);
    return wrapper;
}

std::vector<probe::Call> WrapperTest::DispatcherCalls()
{
    std::vector<probe::Call> calls;
    for (const probe::Call& call : probe::callsOf(Probe()))
        if (call.kind == probe::CallKind::Dispatcher)
            calls.push_back(call);
    return calls;
}

bool IsCoreLibraryLoaded()
{
    HMODULE module = nullptr;
    // The flag leaves the reference count alone, so asking does not itself keep the library
    // loaded.
    return GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, kCoreFileName, &module) != FALSE;
}
