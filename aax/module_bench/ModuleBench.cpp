// The module's native process procedure, through the AAX host stand-in, with
// the equaliser inside (path), against the core that very instance loaded,
// its processReplacing from the same input to the same output buffers
// (reference). The host builds the instance's algorithm context once per
// block length; each block then is one call of the registered procedure.
#include "BenchHarness.h"
#include "aax_host/HostedInstance.h"
#include "aax_host/ModuleLibrary.h"
#include "aax_host/RecordingCollection.h"
#include "bench_settings.h"
#include "glue/JuceAAX_Processor.h"
#include "processor/TolvarAudioProcessor.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace tolvarbench;

constexpr int kStereo = 2;

// The private data field holds the instance's parameters object; its
// processor holds the core it loaded. Read through the module's own class
// declarations, built with the same settings as the module.
AEffect* coreOf(const aaxhost::HostedInstance& instance)
{
    auto* parameters = *static_cast<AAXClasses::JuceAAX_Processor* const*>(instance.privateData());
    if (parameters == nullptr) return nullptr;
    return static_cast<TolvarAudioProcessor&>(parameters->getPluginInstance()).coreEffect;
}

struct NativeProcess
{
    AAX_CProcessProc procedure;
    void* const* context;
    void operator()() const
    {
        void* const contexts[1] = {const_cast<void*>(static_cast<const void*>(context))};
        procedure(contexts, contexts + 1);
    }
};

struct CoreProcessReplacing
{
    AEffect* core;
    StereoBuffers& buffers;
    int frames;
    void operator()() const { core->processReplacing(core, buffers.in, buffers.out, frames); }
};

} // namespace

int main(int argc, char** argv)
{
    const Options options = parseOptions(argc, argv);
    aaxhost::ModuleLibrary library;
    aaxhost::RecordingCollection collection;
    std::string error;
    if (!library.load(TOLVAR_AAX_BUNDLE, &error) || library.registerEffects(collection) != AAX_SUCCESS) {
        std::fprintf(stderr, "the module did not load: %s\n", error.c_str());
        return 1;
    }
    const auto& effect = *collection.effects().front().descriptor;
    const auto& component = *effect.components().back();
    auto instance = std::make_unique<aaxhost::HostedInstance>(library, effect, component, kSampleRate);
    if (instance->create() != AAX_SUCCESS || instance->inputChannels() != kStereo || component.processProcs().empty()) {
        std::fprintf(stderr, "no stereo instance\n");
        return 1;
    }
    AEffect* const core = coreOf(*instance);
    if (core == nullptr) {
        std::fprintf(stderr, "the instance has no core\n");
        return 1;
    }
    StereoBuffers buffers;
    printHead(options,
              "AAX native process procedure (path) against the instance's own core's processReplacing "
              "(reference), stereo, same buffers",
              "path", "reference");
    forEachCase(options, core, buffers, [&](const char* setting, int frames) {
        instance->process(buffers.in, buffers.out, frames); // the context for this length
        NativeProcess path{component.processProcs().front().proc, instance->contextFields()};
        CoreProcessReplacing reference{core, buffers, frames};
        measure(options, "aax-native", setting, frames, path, reference);
    });
    instance.reset();
    return 0;
}
