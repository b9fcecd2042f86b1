/*
 * Copies the module and a core into a temporary Plug-Ins tree, loads and registers the module from
 * there, and hands out instances built on its effect and on the component with the wanted channel
 * count. A failed load or registration ends up as text in error_, which ok() reads, so callers
 * check ok() before they ask for an effect, a component or an instance. Timers in the module
 * advance only while a test pumps messages. The trees, the active dispatcher shim and the message
 * box observer are each shared by the whole process.
 */
#include "ModuleTestSupport.h"

#include "TempFolder.h"
#include "win32_testing.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace moduletest {

namespace fs = std::filesystem;

namespace {

constexpr const char* kBundleName = "ZRV Tarvine2.aaxplugin";
// Either core is copied under this one name; the folder from folderOf keeps their trees apart.
constexpr const char* kCoreName = "ZRV Tarvine2.dll";
constexpr int kPumpSlice = 10;

// The folder is declared before root because root is initialised from it.
struct Trees
{
    tolvartesting::TempFolder folder{"tolvar-aax-module"};
    const fs::path& root = folder.path();
};

const char* folderOf(Core core)
{
    switch (core)
    {
    case Core::Probe: return "probe";
    case Core::Equaliser: return "equaliser";
    case Core::None: return "none";
    }
    return "?";
}

// Null stands for no core and makes bundleWith skip the second copy.
const char* coreFileOf(Core core)
{
    switch (core)
    {
    case Core::Probe: return TOLVAR_PROBE_CORE_FILE;
    case Core::Equaliser: return TOLVAR_EQUALISER_FILE;
    case Core::None: return nullptr;
    }
    return nullptr;
}

} // namespace

std::string bundleWith(Core core)
{
    // Made at the first call and kept until the process ends, so the paths returned earlier stay
    // valid for every test.
    static Trees trees;
    const fs::path bundle = trees.root / folderOf(core) / "Plug-Ins" / kBundleName;
    const fs::path binaries = bundle / "Contents" / "x64";
    // The module file marks a tree as staged: a second call for the same core copies nothing and
    // only returns the path.
    if (!fs::exists(binaries / kBundleName))
    {
        fs::create_directories(binaries);
        fs::copy_file(TOLVAR_AAX_MODULE_FILE, binaries / kBundleName, fs::copy_options::overwrite_existing);
        if (const char* coreFile = coreFileOf(core))
            fs::copy_file(coreFile, binaries / kCoreName, fs::copy_options::overwrite_existing);
    }
    return bundle.string();
}

LoadedModule::LoadedModule(Core core) : LoadedModule(bundleWith(core)) {}

LoadedModule::LoadedModule(const std::string& bundlePath)
{
    // Leaving here keeps registration_ at AAX_ERROR_NOT_INITIALIZED, which tells a failed load
    // from a failed registration.
    if (!library_.load(bundlePath, &error_))
        return;
    registration_ = library_.registerEffects(collection_);
    // Success with no effect or with several also counts as failure, because effect() takes the
    // first one as the only one.
    if (registration_ != AAX_SUCCESS || collection_.effects().size() != 1)
        error_ = "registration failed: " + std::to_string(registration_);
}

// Needs ok() to hold: with an empty collection there is no front element to refer to.
const aaxhost::RecordingEffectDescriptor& LoadedModule::effect() const
{
    return *collection_.effects().front().descriptor;
}

const aaxhost::RecordingComponentDescriptor& LoadedModule::component(int channels) const
{
    // A component that lacks the property reads as AAX_eStemFormat_None. The first match wins, so
    // component(2) gives the first one with a two-channel input; without a match it throws, as a
    // reference cannot be null.
    for (const auto* component : effect().components())
        if (AAX_StemFormatChannelCount(static_cast<std::uint32_t>(component->property(
                AAX_eProperty_InputStemFormat, static_cast<AAX_CPropertyValue>(AAX_eStemFormat_None))))
            == channels)
            return *component;
    throw std::runtime_error("no component with " + std::to_string(channels) + " channels");
}

std::unique_ptr<aaxhost::HostedInstance> LoadedModule::instance(int channels, float sampleRate)
{
    auto made = std::make_unique<aaxhost::HostedInstance>(library_, effect(), component(channels), sampleRate);
    const AAX_Result result = made->create();
    // EXPECT and not ASSERT, because the function returns a value. The null result lets the caller
    // stop. The instance is built on library_, so it has to be destroyed before this module.
    EXPECT_EQ(result, AAX_SUCCESS);
    if (result != AAX_SUCCESS)
        return nullptr;
    return made;
}

void LoadedModule::pump(int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end)
        if (library_.runPendingMessages(kPumpSlice) != AAX_SUCCESS)
            std::this_thread::sleep_for(std::chrono::milliseconds(kPumpSlice));
}

bool LoadedModule::pumpUntil(const std::function<bool()>& done, int limitMilliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMilliseconds);
    // The condition is tested before the limit, so one that already holds returns true without
    // pumping, even with a limit of 0.
    while (!done())
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        pump(kPumpSlice);
    }
    return true;
}

namespace {
// A dispatcher is a plain function pointer without room for a context, so dispatch finds its shim
// here.
DispatcherShim* activeShim = nullptr;
}

DispatcherShim::DispatcherShim(AEffect* effect, Answer answer)
    : effect_(effect), original_(effect->dispatcher), answer_(std::move(answer))
{
    // Set before the dispatcher is swapped, so that a call through it finds a shim. The original
    // was saved in the initialiser list, ahead of the swap. The effect has to outlive the shim.
    activeShim = this;
    effect_->dispatcher = &DispatcherShim::dispatch;
}

DispatcherShim::~DispatcherShim()
{
    effect_->dispatcher = original_;
    activeShim = nullptr;
}

VstIntPtr VSTCALLBACK DispatcherShim::dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                               void* ptr, float opt)
{
    // What counts is whether there is an answer, not its value: a returned 0 goes back to the
    // caller, and only an empty optional passes the call on.
    if (const std::optional<VstIntPtr> answered = activeShim->answer_(opcode, index, value, ptr, opt))
        return *answered;
    return activeShim->original_(effect, opcode, index, value, ptr, opt);
}

MessageBoxes::MessageBoxes()
{
    Win32Testing_SetMessageBoxObserver(&MessageBoxes::observe, this);
}

MessageBoxes::~MessageBoxes()
{
    Win32Testing_SetMessageBoxObserver(nullptr, nullptr);
}

int MessageBoxes::observe(void* context, HWND, LPCSTR text, LPCSTR, UINT)
{
    // A null text is kept as an empty one, so the number of texts remains the number of boxes
    // shown. IDOK lets the module carry on without anyone pressing a button.
    static_cast<MessageBoxes*>(context)->texts_.emplace_back(text != nullptr ? text : "");
    return IDOK;
}

std::vector<VstInt32> opcodesOf(probe::Instance* instance)
{
    return probe::dispatcherOpcodes(instance);
}

int countOf(const std::vector<VstInt32>& opcodes, VstInt32 opcode)
{
    int count = 0;
    for (VstInt32 each : opcodes)
        count += each == opcode ? 1 : 0;
    return count;
}

std::vector<probe::Call> callsOfKind(probe::Instance* instance, probe::CallKind kind)
{
    std::vector<probe::Call> found;
    for (const probe::Call& call : probe::callsOf(instance))
        if (call.kind == kind)
            found.push_back(call);
    return found;
}

} // namespace moduletest
