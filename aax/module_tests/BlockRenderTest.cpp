// The command-line host's render loop on the probe: blocks of the host's
// size, the last one shorter, the transport playing and moving on with
// every block.
#include "BlockRender.h"
#include "ModuleTestSupport.h"

namespace moduletest {
namespace {

constexpr float kGain = 2.0f;
constexpr int kRate = 48000;

using BlockRenderTest = ModuleTest;

TEST_F(BlockRenderTest, HostSizedBlocksWithTheTransportRunning)
{
    probe::nextShape().processGain = kGain;
    LoadedModule module(Core::Probe);
    ASSERT_TRUE(module.ok()) << module.error();
    auto instance = module.instance(2, static_cast<float>(kRate));
    ASSERT_TRUE(instance);
    probe::Instance* core = probe::lastInstance();

    tolvarhost::Audio audio;
    audio.sampleRate = kRate;
    audio.channels.assign(2, std::vector<float>(250));
    for (std::size_t i = 0; i < 250; ++i)
        audio.channels[0][i] = audio.channels[1][i] = 0.001f * static_cast<float>(i);
    const tolvarhost::Audio input = audio;
    tolvarhost::renderInBlocks(*instance, audio, 100);

    const auto calls = callsOfKind(core, probe::CallKind::ProcessReplacing);
    ASSERT_EQ(calls.size(), 3u);
    const int frames[] = {100, 100, 50};
    // 100 frames at 48 kHz and 120 bpm are 1/240 of a quarter note.
    const double quarters[] = {0.0, 1.0 / 240.0, 2.0 / 240.0};
    for (std::size_t b = 0; b < 3; ++b)
    {
        SCOPED_TRACE(b);
        EXPECT_EQ(calls[b].frames, frames[b]);
        ASSERT_TRUE(calls[b].hadTimeInfo);
        EXPECT_NE(calls[b].timeInfo.flags & kVstTransportPlaying, 0);
        EXPECT_EQ((calls[b].timeInfo.flags & kVstTransportChanged) != 0, b == 0);
        EXPECT_DOUBLE_EQ(calls[b].timeInfo.tempo, tolvarhost::kRenderTempo);
        EXPECT_NEAR(calls[b].timeInfo.ppqPos, quarters[b], 1e-12);
    }
    ASSERT_EQ(audio.frames(), 250u);
    for (std::size_t c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < 250; ++i)
            ASSERT_FLOAT_EQ(audio.channels[c][i], kGain * input.channels[c][i]) << c << " " << i;
    EXPECT_FALSE(instance->context().transport().playing); // stopped at the end
}

} // namespace
} // namespace moduletest
