/*
 * Loads a module's DLL from its bundle folder and forwards calls to its exported entry points.
 * load either resolves every entry or ends with no module, and without one the calls answer
 * AAX_ERROR_NOT_INITIALIZED, or version 0. registerEffects runs the module's startup before the
 * first registration, and started_ tells unload whether a shutdown is due. Objects and procedures
 * obtained from the module live in its code, so they must be let go before unload or the
 * destructor.
 */
#include "aax_host/ModuleLibrary.h"

#include "WindowsPath.h"

#include <filesystem>

namespace aaxhost {

namespace {

constexpr const char* kBinaryFolder = "Contents/x64";

// The qualified name is needed: unqualified, the string would convert to a path and this function
// would call itself without end.
std::string windowsPathOf(const std::filesystem::path& path)
{
    return tolvartesting::windowsPathOf(path.string());
}

template <typename Proc>
bool resolve(HMODULE module, const char* name, Proc* proc, std::string* missing)
{
    // Through the generic function type, as every GetProcAddress caller does.
    *proc = reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
    // Keeps the first name that failed, so load can try every export in a row and check once at
    // the end.
    if (*proc == nullptr && missing->empty())
        *missing = name;
    return *proc != nullptr;
}

} // namespace

ModuleLibrary::~ModuleLibrary()
{
    unload();
}

std::string ModuleLibrary::binaryPathOf(const std::string& bundlePath)
{
    // A trailing slash leaves the path without a file name, so it is dropped first. The binary
    // carries the bundle's own name: both "a/M.aaxplugin" and "a/M.aaxplugin/" give
    // "a/M.aaxplugin/Contents/x64/M.aaxplugin".
    std::filesystem::path bundle(bundlePath);
    if (!bundle.has_filename())
        bundle = bundle.parent_path();
    return (bundle / kBinaryFolder / bundle.filename()).generic_string();
}

bool ModuleLibrary::load(const std::string& bundlePath, std::string* error)
{
    // The previous module goes first, so it is gone even when this load fails.
    unload();
    std::error_code failure;
    // With the error code, a file system failure counts as "not there" instead of throwing.
    if (!std::filesystem::is_directory(bundlePath, failure))
    {
        *error = "no module bundle at " + bundlePath;
        return false;
    }
    // Made absolute so that a relative bundle path is settled against the current folder here, not
    // by the DLL search order.
    const std::filesystem::path binary = std::filesystem::absolute(binaryPathOf(bundlePath), failure);
    if (!std::filesystem::is_regular_file(binary, failure))
    {
        *error = "the bundle " + bundlePath + " holds no module binary " + binary.string();
        return false;
    }
    module_ = LoadLibraryA(windowsPathOf(binary.lexically_normal()).c_str());
    if (module_ == nullptr)
    {
        *error = "cannot load " + binary.string() + " (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    std::string missing;
    resolve(module_, "ACFStartup", &entries_.startup, &missing);
    resolve(module_, "ACFShutdown", &entries_.shutdown, &missing);
    resolve(module_, "ACFGetSDKVersion", &entries_.getSDKVersion, &missing);
    resolve(module_, "ACFRegisterPlugin", &entries_.registerPlugin, &missing);
    resolve(module_, "ACFRegisterComponent", &entries_.registerComponent, &missing);
    resolve(module_, "ACFGetClassFactory", &entries_.getClassFactory, &missing);
    resolve(module_, "ACFCanUnloadNow", &entries_.canUnloadNow, &missing);
    resolve(module_, "AAXStandIn_RunPendingMessages", &entries_.runPendingMessages, &missing);
    if (!missing.empty())
    {
        *error = binary.string() + " does not export " + missing;
        // started_ is still false here, so this frees the module without calling its shutdown.
        unload();
        return false;
    }
    return true;
}

AAX_Result ModuleLibrary::registerEffects(RecordingCollection& collection)
{
    if (module_ == nullptr)
        return AAX_ERROR_NOT_INITIALIZED;
    if (!started_)
    {
        // A failed startup leaves started_ false, so the next call tries again and unload skips
        // the shutdown.
        const AAX_Result started = entries_.startup(nullptr);
        if (started != AAX_SUCCESS)
            return started;
        started_ = true;
    }
    return entries_.registerPlugin(nullptr, &collection);
}

AAX_Result ModuleLibrary::createObject(AAX_CProcPtrID procID, void* procPtr, IACFUnknown** object)
{
    if (module_ == nullptr)
        return AAX_ERROR_NOT_INITIALIZED;
    return entries_.getClassFactory(nullptr, procID, procPtr, object);
}

AAX_Result ModuleLibrary::runPendingMessages(std::int32_t milliseconds)
{
    if (module_ == nullptr)
        return AAX_ERROR_NOT_INITIALIZED;
    return entries_.runPendingMessages(milliseconds);
}

AAX_Result ModuleLibrary::canUnloadNow()
{
    if (module_ == nullptr)
        return AAX_ERROR_NOT_INITIALIZED;
    return entries_.canUnloadNow(nullptr);
}

std::uint64_t ModuleLibrary::sdkVersion()
{
    std::uint64_t version = 0;
    if (module_ != nullptr)
        entries_.getSDKVersion(&version);
    return version;
}

AAX_Result ModuleLibrary::registerComponent(std::uint32_t index, AAX_CTypeID* componentID)
{
    if (module_ == nullptr)
        return AAX_ERROR_NOT_INITIALIZED;
    return entries_.registerComponent(nullptr, index, componentID);
}

void ModuleLibrary::unload()
{
    if (module_ == nullptr)
        return;
    // Shutdown is code inside the module and has to run before FreeLibrary. The entries are
    // cleared afterwards because they would point into unmapped memory.
    if (started_ && entries_.shutdown != nullptr)
        entries_.shutdown(nullptr);
    started_ = false;
    FreeLibrary(module_);
    module_ = nullptr;
    entries_ = Entries{};
}

} // namespace aaxhost
