#include "bench_module.h"

#include <cstdio>

#include "CPluginWrapper.h"
#include "CWrapperASPProcess.h"
#include "CWrapperRTASProcess.h"
#include "dae_dll_control.h"
#include "windows.h"

namespace {

// The wrapper is the process's own; a class derived from the process base
// may name it, and the pointer to that member then reads it from any
// process. The layouts are the module's: the same declarations, built with
// the same settings.
struct CCoreAccess : CWrapperProcess {
    static AEffect* CoreOf(CWrapperProcess& process)
    {
        const std::unique_ptr<CPluginWrapperInterface>& wrapper = process.*(&CCoreAccess::wrapper);
        return wrapper ? static_cast<CPluginWrapper*>(wrapper.get())->coreEffect : nullptr;
    }
};

// The host holds the library's face of the process, a virtual base of the
// module's class; the complete object is the module's class itself.
template <typename Process>
Process& ModuleObjectOf(CEffectProcess* process)
{
    return *static_cast<Process*>(dynamic_cast<void*>(process));
}

} // namespace

CBenchModule::CBenchModule(int32_t quantum)
{
    DAEControl_SetGestalt(DAEFourCC("vqta"), 1, kDAENoError);
    DAEControl_SetMaximumQuantum(quantum);
    fOpen = SetDllDirectoryA(TOLVAR_EQUALISER_DIR) && fHost.Open(WRAPPER_MODULE_PATH) == kDAENoError;
}

CBenchModule::~CBenchModule()
{
    if (fOpen)
        fHost.Close();
    SetDllDirectoryA(nullptr);
}

std::unique_ptr<DAEHostProcess> CBenchModule::CreateProcess(int32_t typeIndex)
{
    return fOpen ? fHost.CreateProcess(typeIndex) : nullptr;
}

AEffect* CoreOfRealTimeProcess(CEffectProcess* process)
{
    return process != nullptr ? CCoreAccess::CoreOf(ModuleObjectOf<CWrapperRTASProcess>(process)) : nullptr;
}

AEffect* CoreOfAudioSuiteProcess(CEffectProcess* process)
{
    return process != nullptr ? CCoreAccess::CoreOf(ModuleObjectOf<CWrapperASPProcess>(process)) : nullptr;
}

int32_t QuantumOfRealTimeProcess(CEffectProcess* process)
{
    return process != nullptr ? ModuleObjectOf<CWrapperRTASProcess>(process).GetQuantum() : 0;
}

int BenchSetUpFailed(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    return 1;
}
