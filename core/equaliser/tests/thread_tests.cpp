// Parameter, program and chunk calls on one thread while another processes.
// Run under ThreadSanitizer too: any unguarded sharing between the two shows
// up there.
#include "parameter_law.h"
#include "test_signals.h"
#include "test_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace eqtest {
namespace {

struct StormResult
{
    bool finite = true;
    float largest = 0.0f;
    int blocks = 0;
};

TEST(EqualiserThreads, ParameterStormWhileProcessing)
{
    // The loudest the equaliser can make this input: five bands at +18 dB
    // stacked and +24 dB output is 114 dB; the noise is at 0.01.
    constexpr float kInput = 0.01f;
    constexpr float kBound = 1e5f;
    constexpr int kBlocks = 3000;
    TestHost host(HostKind::Answering, 48000, 256);
    std::atomic<bool> audioDone{false};
    StormResult result;

    std::thread audio([&] {
        std::vector<float> l = noise(256, kInput, 31), r = noise(256, kInput, 32);
        const std::vector<float> sourceL = l, sourceR = r;
        for (int b = 0; b < kBlocks; ++b) {
            l = sourceL;
            r = sourceR;
            float* io[2] = {l.data(), r.data()};
            const int frames = 32 + (b * 37) % 225; // the block length changes now and then
            host.effect()->processReplacing(host.effect(), io, io, frames);
            for (int i = 0; i < frames; ++i) {
                result.finite = result.finite && std::isfinite(l[i]) && std::isfinite(r[i]);
                result.largest = std::max({result.largest, std::fabs(l[i]), std::fabs(r[i])});
            }
            if (b % 500 == 499) {
                // What the AAX module does on the audio thread when the
                // host's block length changes.
                host.dispatch(effMainsChanged, 0, 0);
                host.dispatch(effSetSampleRate, 0, 0, nullptr, b % 1000 == 999 ? 96000.0f : 48000.0f);
                host.dispatch(effSetBlockSize, frames, frames);
                host.dispatch(effMainsChanged, 1, 1);
            }
            ++result.blocks;
        }
        audioDone = true;
    });

    std::uint32_t seed = 99;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    std::vector<std::uint8_t> saved;
    int round = 0;
    while (!audioDone) {
        const int index = static_cast<int>(next() % ParamCount);
        host.setParameter(index, static_cast<float>(next() % 1001) / 1000.0f);
        if (++round % 50 == 0) host.dispatch(effSetProgram, 0, static_cast<VstIntPtr>(next() % 8));
        if (round % 120 == 0) {
            void* data = nullptr;
            const VstIntPtr n = host.dispatch(effGetChunk, 0, 0, &data);
            saved.assign(static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + n);
        }
        if (round % 170 == 0 && !saved.empty())
            host.dispatch(effSetChunk, 0, static_cast<VstIntPtr>(saved.size()), saved.data());
        if (round % 7 == 0) host.textForValue(index, 0.5f);
    }
    audio.join();

    EXPECT_EQ(result.blocks, kBlocks);
    EXPECT_TRUE(result.finite);
    EXPECT_LT(result.largest, kBound);
    EXPECT_GT(round, 0);
}

} // namespace
} // namespace eqtest
