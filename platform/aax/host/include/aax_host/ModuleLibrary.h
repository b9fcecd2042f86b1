// A module bundle loaded as an AAX host loads it:
// <bundle>/Contents/x64/<bundle name> through LoadLibraryA and its ACF
// entries through GetProcAddress.
#pragma once

#include "AAX_Exports.h"
#include "aax_host/RecordingCollection.h"
#include "windows.h"

#include <string>

namespace aaxhost {

class ModuleLibrary
{
public:
    ModuleLibrary() = default;
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;
    ~ModuleLibrary();

    // The binary inside a bundle: "Plug-Ins/X.aaxplugin" gives
    // "Plug-Ins/X.aaxplugin/Contents/x64/X.aaxplugin".
    static std::string binaryPathOf(const std::string& bundlePath);

    // Loads the bundle's binary and resolves the entries; on failure error
    // tells why and nothing stays loaded.
    bool load(const std::string& bundlePath, std::string* error);
    bool loaded() const { return module_ != nullptr; }
    HMODULE handle() const { return module_; }

    // ACFStartup on the first call, then ACFRegisterPlugin.
    AAX_Result registerEffects(RecordingCollection& collection);
    AAX_Result createObject(AAX_CProcPtrID procID, void* procPtr, IACFUnknown** object);
    AAX_Result runPendingMessages(std::int32_t milliseconds);
    AAX_Result canUnloadNow();
    std::uint64_t sdkVersion();
    AAX_Result registerComponent(std::uint32_t index, AAX_CTypeID* componentID);

    // ACFShutdown when started, then FreeLibrary.
    void unload();

private:
    struct Entries
    {
        ACFStartupProc startup = nullptr;
        ACFShutdownProc shutdown = nullptr;
        ACFGetSDKVersionProc getSDKVersion = nullptr;
        ACFRegisterPluginProc registerPlugin = nullptr;
        ACFRegisterComponentProc registerComponent = nullptr;
        ACFGetClassFactoryProc getClassFactory = nullptr;
        ACFCanUnloadNowProc canUnloadNow = nullptr;
        AAXStandInRunPendingMessagesProc runPendingMessages = nullptr;
    };

    HMODULE module_ = nullptr;
    Entries entries_;
    bool started_ = false;
};

} // namespace aaxhost
