// The AudioSuite render of the offline type (mono), through the DAE host
// stand-in, with the equaliser inside (path), against the core that very
// process loaded, called as the render calls it: the whole host buffer at
// once, the one input on both core inputs, zeros on the side-chain inputs,
// both core outputs on the one output (reference). Per block the host sets
// its two connections and renders.
#include "BenchHarness.h"
#include "CEffectProcess.h"
#include "bench_module.h"
#include "bench_settings.h"

#include <vector>

namespace {

using namespace tolvarbench;

// The offline type ignores the real-time quantum; the module needs one.
constexpr int32_t kQuantum = 32;

struct OfflineRender {
    CEffectProcess& process;
    StereoBuffers& buffers;
    int frames;
    void operator()()
    {
        process.SetInputConnection(0, buffers.in[0], frames);
        process.SetOutputConnection(0, buffers.out[0], frames);
        process.RenderAudio();
    }
};

struct CoreWhole {
    AEffect* core;
    StereoBuffers& buffers;
    float* zeros;
    int frames;
    void operator()()
    {
        float* inputs[4] = {buffers.in[0], buffers.in[0], zeros, zeros};
        float* outputs[2] = {buffers.out[0], buffers.out[0]};
        core->processReplacing(core, inputs, outputs, frames);
    }
};

} // namespace

int main(int argc, char** argv)
{
    const Options options = parseOptions(argc, argv);
    CBenchModule module(kQuantum);
    const SBenchProcess bench = module.CreateProcess(kBenchAudioSuiteType);
    if (bench.core == nullptr)
        return 1;
    AEffect* const core = bench.core;
    CEffectProcess& process = *bench.host->Process();
    StereoBuffers buffers;
    std::vector<float> zeros(kLongestBlock, 0.0f);
    printHead(options,
              "AudioSuite render (path) against its process's own core on the whole buffer (reference), mono, "
              "same buffers",
              "path", "reference");
    forEachCase(options, core, buffers, [&](const char* setting, int frames) {
        bench.host->Render({buffers.in[0]}, {buffers.out[0]}, frames);
        OfflineRender path{process, buffers, frames};
        CoreWhole reference{core, buffers, zeros.data(), frames};
        measure(options, "audiosuite", setting, frames, path, reference);
    });
    return 0;
}
