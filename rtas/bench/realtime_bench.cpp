// The real-time render of the stereo type, through the DAE host stand-in,
// with the equaliser inside (path), against the core that very process
// loaded, called as the render calls it: once per quantum of 32 frames, from
// the same input to the same output buffers, zeros on the side-chain inputs
// (reference). Per block the host sets its four connections and renders.
#include "BenchHarness.h"
#include "CEffectProcess.h"
#include "bench_module.h"
#include "bench_settings.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace tolvarbench;

constexpr int32_t kQuantum = 32;

struct RealTimeRender {
    CEffectProcess& process;
    StereoBuffers& buffers;
    int frames;
    void operator()()
    {
        for (int32_t c = 0; c < 2; ++c) {
            process.SetInputConnection(c, buffers.in[c], frames);
            process.SetOutputConnection(c, buffers.out[c], frames);
        }
        process.RenderAudio();
    }
};

struct CoreInQuanta {
    AEffect* core;
    StereoBuffers& buffers;
    float* zeros;
    int frames;
    void operator()()
    {
        for (int first = 0; first < frames; first += kQuantum) {
            float* inputs[4] = {buffers.in[0] + first, buffers.in[1] + first, zeros, zeros};
            float* outputs[2] = {buffers.out[0] + first, buffers.out[1] + first};
            core->processReplacing(core, inputs, outputs, std::min(kQuantum, frames - first));
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    const Options options = parseOptions(argc, argv);
    CBenchModule module(kQuantum);
    const SBenchProcess bench = module.CreateProcess(kBenchStereoType);
    if (bench.core == nullptr)
        return 1;
    if (bench.quantum != kQuantum) {
        std::fprintf(stderr, "the process did not take the host's quantum\n");
        return 1;
    }
    AEffect* const core = bench.core;
    CEffectProcess& process = *bench.host->Process();
    StereoBuffers buffers;
    std::vector<float> zeros(kQuantum, 0.0f);
    printHead(options,
              "RTAS real-time render (path) against its process's own core in quanta of 32 frames (reference), "
              "stereo, same buffers",
              "path", "reference");
    forEachCase(options, core, buffers, [&](const char* setting, int frames) {
        bench.host->Render({buffers.in[0], buffers.in[1]}, {buffers.out[0], buffers.out[1]}, frames);
        RealTimeRender path{process, buffers, frames};
        CoreInQuanta reference{core, buffers, zeros.data(), frames};
        measure(options, "rtas-realtime", setting, frames, path, reference);
    });
    return 0;
}
