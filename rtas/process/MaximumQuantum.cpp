/*
 * Asks the DAE library itself for its largest RTAS quantum, and answers 32 frames whenever the
 * Gestalt query gives 0, the library or its export cannot be found, or the export returns less
 * than 1.
 */
#include "CWrapperProcess.h"

#include "FicGestalt.h"
#include "ProcessLimits.h"
#include "windows.h"

namespace {

typedef int32_t(WINAPI* MaximumQuantumProc)();

} // namespace

int32_t CWrapperProcess::GetMaximumRTASQuantum()
{
    int32_t answer = 0;
    FicGestalt(kFicGestaltMaxRTASQuantum, &answer);
    if (answer == 0)
        return rtas::kFallbackQuantum;

    HMODULE dae = LoadLibraryA(DAE_DLL_NAME);
    if (dae == nullptr)
        return rtas::kFallbackQuantum;
    int32_t result = rtas::kFallbackQuantum;
    FARPROC entry = GetProcAddress(dae, DAE_MAX_QUANTUM_EXPORT);
    if (entry != nullptr) {
        result = reinterpret_cast<MaximumQuantumProc>(reinterpret_cast<void*>(entry))();
        if (result < 1)
            result = rtas::kFallbackQuantum;
    }
    FreeLibrary(dae);
    return result;
}
