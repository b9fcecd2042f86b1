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

SBenchProcess CBenchModule::CreateProcess(BenchTypeIndex type)
{
    SBenchProcess bench;
    if (fOpen)
        bench.host = fHost.CreateProcess(type);
    CEffectProcess* const process = bench.host ? bench.host->Process() : nullptr;
    if (process != nullptr && type == kBenchAudioSuiteType) {
        bench.core = CCoreAccess::CoreOf(ModuleObjectOf<CWrapperASPProcess>(process));
    } else if (process != nullptr) {
        CWrapperRTASProcess& realTime = ModuleObjectOf<CWrapperRTASProcess>(process);
        bench.core = CCoreAccess::CoreOf(realTime);
        bench.quantum = realTime.GetQuantum();
    }
    if (bench.core == nullptr)
        std::fprintf(stderr, "the module, its effect type %d or its core did not open\n", static_cast<int>(type));
    return bench;
}
