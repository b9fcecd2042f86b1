// The RTAS module under the DAE host's two threads: the audio thread
// renders without pause while the main thread saves and restores the state,
// moves controls, posts control changes, idles and opens and closes the
// editor. Built in every tree that has the module; its point is the
// ThreadSanitizer tree (an x86-64 build of these sources) and the i386
// AddressSanitizer tree.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "DAEHost.h"
#include "windows.h"

namespace {

constexpr OSType kStateChunk = DAEFourCC("All ");
constexpr int32_t kFrames = 256;
constexpr int kMainThreadRounds = 300;
constexpr int kMinimumRenders = 400;

enum TypeIndex : int32_t { kMonoType = 0, kStereoType = 1 };

int32_t ControlValueAt(double t) { return static_cast<int32_t>(std::floor(4294967295.0 * t - 2147483648.0 + 0.5)); }

class RenderWithMainThreadWork : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SetDllDirectoryA(TOLVAR_CORE_DIR));
        ASSERT_EQ(host.Open(TOLVAR_RTAS_MODULE), kDAENoError);
    }
    void TearDown() override
    {
        host.Close();
        SetDllDirectoryA(nullptr);
    }

    DAEHost host;
};

TEST_P(RenderWithMainThreadWork, AudioThreadRendersWhileTheMainThreadWorks)
{
    std::unique_ptr<DAEHostProcess> process = host.CreateProcess(GetParam());
    ASSERT_TRUE(process);
    const std::vector<unsigned char> firstState = process->GetChunk(kStateChunk);
    ASSERT_GT(firstState.size(), static_cast<size_t>(kFicPlugInChunkHeaderSize));

    const size_t channels = GetParam() == kStereoType ? 2 : 1;
    std::atomic<bool> stop{false};
    std::atomic<int> renders{0};
    std::atomic<bool> finite{true};
    std::thread audio([&] {
        std::vector<std::vector<float>> in(channels, std::vector<float>(kFrames)), out = in;
        std::vector<const float*> inputs;
        std::vector<float*> outputs;
        for (size_t c = 0; c < channels; ++c) {
            inputs.push_back(in[c].data());
            outputs.push_back(out[c].data());
        }
        uint32_t noise = 1;
        while (!stop.load() || renders.load() < kMinimumRenders) {
            for (auto& channel : in)
                for (float& sample : channel) {
                    noise = noise * 1664525u + 1013904223u;
                    sample = 0.25f * (static_cast<float>(noise >> 8) / 8388608.0f - 1.0f);
                }
            process->Render(inputs, outputs, kFrames);
            for (const auto& channel : out)
                for (float sample : channel)
                    if (!std::isfinite(sample))
                        finite.store(false);
            renders.fetch_add(1);
        }
    });

    const int32_t controls = process->NumControls();
    for (int round = 0; round < kMainThreadRounds; ++round) {
        const int32_t control = 2 + round % (controls - 1);
        process->SetControlValue(control, ControlValueAt((round % 7) / 6.0));
        process->PostControlChange(2 + (round + 3) % (controls - 1), ControlValueAt((round % 5) / 4.0));
        process->Idle();
        const std::vector<unsigned char> saved = process->GetChunk(kStateChunk);
        EXPECT_GT(saved.size(), static_cast<size_t>(kFicPlugInChunkHeaderSize));
        process->SetChunkRecord(kStateChunk, round % 2 == 0 ? saved : firstState);
        if (round % 10 == 0)
            process->OpenView(640, 480);
        if (round % 10 == 5)
            process->CloseView();
        process->Idle();
    }
    process->CloseView();
    stop.store(true);
    audio.join();

    EXPECT_TRUE(finite.load());
    EXPECT_GE(renders.load(), kMinimumRenders);
    // The last restore was the first state: the module saves it again.
    process->SetChunkRecord(kStateChunk, firstState);
    EXPECT_EQ(process->GetChunk(kStateChunk), firstState);
}

INSTANTIATE_TEST_SUITE_P(RealTimeTypes, RenderWithMainThreadWork, ::testing::Values(kMonoType, kStereoType));

} // namespace
