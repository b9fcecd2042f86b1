// The module's native process procedure with the equaliser inside, against
// the equaliser's own processReplacing, stereo, 64 and 512 frames. Prints
// Google Benchmark's table, then the ratio module / equaliser per size.
#include "aax_host/HostedInstance.h"
#include "aax_host/ModuleLibrary.h"
#include "aax_host/RecordingCollection.h"
#include "vst2/vst2.h"
#include "windows.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kSampleRate = 48000.0f;
constexpr int kStereo = 2;

struct StereoBlock
{
    explicit StereoBlock(int frames) : left(static_cast<std::size_t>(frames)), right(static_cast<std::size_t>(frames))
    {
        for (int i = 0; i < frames; ++i)
            left[static_cast<std::size_t>(i)] = right[static_cast<std::size_t>(i)] = 0.001f * static_cast<float>(i % 97);
        pointers[0] = left.data();
        pointers[1] = right.data();
    }
    std::vector<float> left, right;
    float* pointers[kStereo];
};

VstIntPtr VSTCALLBACK benchHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    switch (opcode)
    {
    case audioMasterVersion: return 2;
    case audioMasterGetSampleRate: return static_cast<VstIntPtr>(kSampleRate);
    case audioMasterGetBlockSize: return 512;
    default: return 0;
    }
}

void BM_EqualiserProcessReplacing(benchmark::State& state)
{
    const int frames = static_cast<int>(state.range(0));
    HMODULE core = LoadLibraryA(TOLVAR_EQUALISER_FILE);
    auto entry = core != nullptr ? reinterpret_cast<VstPluginMainProc>(
                                       reinterpret_cast<void (*)()>(GetProcAddress(core, "main")))
                                 : nullptr;
    AEffect* effect = entry != nullptr ? entry(benchHost) : nullptr;
    if (effect == nullptr)
    {
        state.SkipWithError("the equaliser did not load");
        return;
    }
    effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, kSampleRate);
    effect->dispatcher(effect, effSetBlockSize, 0, frames, nullptr, 0.0f);
    effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
    StereoBlock block(frames);
    for (auto _ : state)
    {
        effect->processReplacing(effect, block.pointers, block.pointers, frames);
        benchmark::DoNotOptimize(block.left.data());
    }
    state.SetItemsProcessed(state.iterations() * frames);
    effect->dispatcher(effect, effMainsChanged, 0, 0, nullptr, 0.0f);
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    FreeLibrary(core);
}

void BM_ModuleNativeProcess(benchmark::State& state)
{
    const int frames = static_cast<int>(state.range(0));
    aaxhost::ModuleLibrary library;
    aaxhost::RecordingCollection collection;
    std::string error;
    if (!library.load(TOLVAR_AAX_BUNDLE, &error) || library.registerEffects(collection) != AAX_SUCCESS)
    {
        state.SkipWithError(("the module did not load: " + error).c_str());
        return;
    }
    const auto& effect = *collection.effects().front().descriptor;
    auto instance = std::make_unique<aaxhost::HostedInstance>(library, effect, *effect.components().back(), kSampleRate);
    if (instance->create() != AAX_SUCCESS || instance->inputChannels() != kStereo)
    {
        state.SkipWithError("no stereo instance");
        return;
    }
    StereoBlock in(frames), out(frames);
    instance->process(in.pointers, out.pointers, frames); // prepares for the length
    for (auto _ : state)
    {
        instance->process(in.pointers, out.pointers, frames);
        benchmark::DoNotOptimize(out.left.data());
    }
    state.SetItemsProcessed(state.iterations() * frames);
    instance.reset();
}

BENCHMARK(BM_EqualiserProcessReplacing)->Arg(64)->Arg(512);
BENCHMARK(BM_ModuleNativeProcess)->Arg(64)->Arg(512);

// Keeps each run's time per iteration beside the usual console table.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.iterations > 0 && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* frames : {"64", "512"})
    {
        const auto module = reporter.times.find(std::string("BM_ModuleNativeProcess/") + frames);
        const auto core = reporter.times.find(std::string("BM_EqualiserProcessReplacing/") + frames);
        if (module != reporter.times.end() && core != reporter.times.end() && core->second > 0.0)
            std::printf("stereo %s frames: module / equaliser = %.3f\n", frames, module->second / core->second);
    }
    benchmark::Shutdown();
    return 0;
}
