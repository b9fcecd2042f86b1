// Audio blocks through the native process procedure: the copy of input to
// output, the bypass word, re-preparation on a new length, the pointers the
// core receives and the transport it reads.
#include "ModuleTestSupport.h"

#include <algorithm>

namespace moduletest {
namespace {

// Sends blocks through hosted instances and checks both the samples that come out and the calls
// the probe core recorded. open() shapes the next core, loads the module, creates the instance and
// clears the record, so what a test reads afterwards comes from its own steps. run() then passes a
// Block through the instance, and processCalls() or preparationEvents() reads the record back. The
// gain of 2 keeps processed output apart from a plain copy, which is how processing is told from
// bypass.
constexpr float kGain = 2.0f;

// Per-channel input and output buffers of one block.
struct Block
{
    Block(int channels, int frames)
        : in(static_cast<std::size_t>(channels)), out(static_cast<std::size_t>(channels))
    {
        for (int c = 0; c < channels; ++c)
        {
            auto& channel = in[static_cast<std::size_t>(c)];
            channel.resize(static_cast<std::size_t>(frames));
            // At one index the channels differ by 1: channel 0 starts 0.001, 0.002 and channel 1
            // starts 1.001, 1.002. Swapped channels or shifted samples therefore show up in a
            // comparison.
            for (int i = 0; i < frames; ++i)
                channel[static_cast<std::size_t>(i)] = 0.001f * static_cast<float>(i + 1) + static_cast<float>(c);
            // The inputs are positive, so -7 matches neither a copied sample nor an amplified one,
            // and a frame that was not written stands out.
            out[static_cast<std::size_t>(c)].assign(static_cast<std::size_t>(frames), -7.0f);
            inPointers.push_back(channel.data());
            outPointers.push_back(out[static_cast<std::size_t>(c)].data());
        }
    }
    std::vector<std::vector<float>> in, out;
    // These point into the vectors above, so the sample vectors must not be resized after
    // construction. A copied Block would still point at the samples of the one it was copied from.
    std::vector<float*> inPointers, outPointers;
};

// The core's preparation calls, blocks and parameter label requests, in
// order, as "suspend", "rate 48000", "block 512", "resume", "process 512",
// "label 0".
std::vector<std::string> preparationEvents(probe::Instance* core)
{
    std::vector<std::string> seen;
    for (const probe::Call& call : probe::callsOf(core))
    {
        if (call.kind == probe::CallKind::ProcessReplacing)
            seen.push_back("process " + std::to_string(call.frames));
        if (call.kind != probe::CallKind::Dispatcher)
            continue;
        // For this opcode the value selects the direction: nonzero resumes the core and 0 suspends
        // it. Dispatcher opcodes outside this chain are dropped, so the expected lists need not
        // name them.
        if (call.opcode == effMainsChanged)
            seen.push_back(call.value != 0 ? "resume" : "suspend");
        else if (call.opcode == effSetSampleRate)
            seen.push_back("rate " + std::to_string(static_cast<int>(call.opt)));
        else if (call.opcode == effSetBlockSize)
            seen.push_back("block " + std::to_string(call.value));
        else if (call.opcode == effGetParamLabel)
            seen.push_back("label " + std::to_string(call.index));
    }
    return seen;
}

class AudioTest : public ModuleTest
{
protected:
    void open(int channels, float sampleRate = 48000.0f)
    {
        // A test may call this more than once. The old instance goes before the module whose code
        // it runs, and the shape is set before the new core is created from it.
        instance.reset();
        module.reset();
        probe::nextShape().processGain = kGain;
        module = std::make_unique<LoadedModule>(Core::Probe);
        ASSERT_TRUE(module->ok()) << module->error();
        instance = module->instance(channels, sampleRate);
        ASSERT_TRUE(instance);
        core = probe::lastInstance();
        // Creation already prepares the core. Clearing here keeps those calls out of what the
        // tests count.
        probe::clearCalls(core);
    }
    void run(Block& block, int frames) { instance->process(block.inPointers.data(), block.outPointers.data(), frames); }
    std::vector<probe::Call> processCalls() { return callsOfKind(core, probe::CallKind::ProcessReplacing); }

    // Declared before the instance, so that destruction in reverse order releases the instance
    // while its module is still loaded.
    std::unique_ptr<LoadedModule> module;
    std::unique_ptr<aaxhost::HostedInstance> instance;
    probe::Instance* core = nullptr;
};

TEST_F(AudioTest, TheCoreProcessesTheCopiedInputInPlace)
{
    open(2);
    Block block(2, 64);
    run(block, 64);
    for (std::size_t c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < 64; ++i)
            ASSERT_FLOAT_EQ(block.out[c][i], kGain * block.in[c][i]) << c << " " << i;
    EXPECT_EQ(block.in[0][0], 0.001f); // the host's input stays as it was
}

TEST_F(AudioTest, PointersTheCoreReceives)
{
    struct Case
    {
        int channels;
        int inputs[4];
        int outputs[2];
    };
    // The numbers are output channel indexes. In mono all four core inputs and both outputs share
    // channel 0; in stereo inputs 2 and 3, which have no channel of their own, fall back to
    // channel 0.
    for (const Case c : {Case{1, {0, 0, 0, 0}, {0, 0}}, Case{2, {0, 1, 0, 0}, {0, 1}}})
    {
        SCOPED_TRACE(c.channels);
        probe::reset();
        probe::nextShape().numInputs = 4; // the probe records as many pointers as it announces
        open(c.channels);
        Block block(c.channels, 32);
        run(block, 32);
        const auto calls = processCalls();
        ASSERT_EQ(calls.size(), 1u);
        // Inputs are compared with the output pointers because the host's input is copied there
        // first and the core works in place.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(calls[0].inputs[i], block.outPointers[static_cast<std::size_t>(c.inputs[i])]) << i;
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(calls[0].outputs[i], block.outPointers[static_cast<std::size_t>(c.outputs[i])]) << i;
        EXPECT_EQ(calls[0].frames, 32);
        // Released here rather than left to open(), since probe::reset() runs ahead of it on the
        // next round.
        instance.reset();
        module.reset();
    }
}

TEST_F(AudioTest, BypassReachesTheContextWordAndPassesTheInput)
{
    open(2);
    EXPECT_EQ(instance->bypassWord(), 0);
    ASSERT_EQ(instance->setBypass(true), AAX_SUCCESS);
    EXPECT_EQ(instance->bypassWord(), 1);
    Block block(2, 128);
    run(block, 128);
    // Exact equality is right here: a bypassed block is a copy with no arithmetic on the samples.
    EXPECT_EQ(block.out, block.in);
    EXPECT_TRUE(processCalls().empty());

    ASSERT_EQ(instance->setBypass(false), AAX_SUCCESS);
    EXPECT_EQ(instance->bypassWord(), 0);
    run(block, 128);
    // The record was not cleared in between, so a count of 1 covers both runs and shows again that
    // the bypassed block did not reach the core.
    EXPECT_EQ(processCalls().size(), 1u);
}

// Blocks under bypass leave the time information alone: a start of the
// transport during bypass is reported with the first block after it.
TEST_F(AudioTest, BypassLeavesTheTimeInformationUntouched)
{
    open(2);
    Block block(2, 64);
    run(block, 64);
    instance->setBypass(true);
    instance->context().transport().playing = true;
    run(block, 64);
    run(block, 64);
    instance->setBypass(false);
    run(block, 64);
    run(block, 64);
    const auto calls = processCalls();
    // Five blocks ran, but the two under bypass make no call. Index 1 is therefore the first block
    // after bypass, which carries the changed flag, and index 2 has playing alone.
    ASSERT_EQ(calls.size(), 3u);
    const VstInt32 bits = kVstTransportChanged | kVstTransportPlaying;
    EXPECT_EQ(calls[0].timeInfo.flags & bits, 0);
    EXPECT_EQ(calls[1].timeInfo.flags & bits, bits);
    EXPECT_EQ(calls[2].timeInfo.flags & bits, kVstTransportPlaying);
}

TEST_F(AudioTest, ANewLengthPreparesTheCoreBeforeItProcesses)
{
    open(2);
    // Sized for the longest run; the shorter runs use the first 512 frames of the same buffers.
    Block block(2, 1024);
    run(block, 512);
    run(block, 512);
    run(block, 1024);
    const std::vector<std::string> seen = preparationEvents(core);
    // 512 differs from the 1024 set at creation, so the first block prepares the core. The second
    // repeats the length and goes straight to processing, and the return to 1024 prepares again.
    const std::vector<std::string> expected = {"suspend", "rate 48000", "block 512",  "resume", "process 512",
                                               "process 512", "suspend", "rate 48000", "block 1024", "resume",
                                               "process 1024"};
    EXPECT_EQ(seen, expected);
}

// The constructor prepares the core before the host's rate is known;
// EffectInit prepares it again at that rate with 1024 frames, before it
// builds the parameters, so a first block of 1024 needs no preparation.
TEST_F(AudioTest, EffectInitPreparesAtTheHostRateWith1024Frames)
{
    probe::nextShape().numParams = 2;
    // Created by hand because open() would clear the very calls this test compares. The two
    // parameters give the two label requests at the end of the list.
    module = std::make_unique<LoadedModule>(Core::Probe);
    ASSERT_TRUE(module->ok()) << module->error();
    instance = module->instance(2, 96000.0f);
    ASSERT_TRUE(instance);
    core = probe::lastInstance();
    const std::vector<std::string> created = {"suspend", "rate 44100", "block 0",   "resume",  "suspend",
                                              "rate 96000", "block 1024", "resume", "label 0", "label 1"};
    EXPECT_EQ(preparationEvents(core), created);

    probe::clearCalls(core);
    Block block(2, 1024);
    run(block, 1024);
    EXPECT_EQ(preparationEvents(core), std::vector<std::string>{"process 1024"});
}

TEST_F(AudioTest, TheCoreReadsTheHostTransport)
{
    open(2);
    auto& transport = instance->context().transport();
    transport.tempo = 90.0;
    // At 960000 ticks to the quarter note this is 2400000 ticks, or 2.5 quarters, the position
    // expected below.
    transport.ticks = 2 * 960000 + 480000;
    transport.playing = true;
    Block block(2, 64);
    run(block, 64);
    transport.tempo = 1000.0; // out of range: kept at 90
    transport.ticks = 0;
    run(block, 64);
    const auto calls = processCalls();
    ASSERT_EQ(calls.size(), 2u);
    ASSERT_TRUE(calls[0].hadTimeInfo);
    EXPECT_DOUBLE_EQ(calls[0].timeInfo.tempo, 90.0);
    EXPECT_DOUBLE_EQ(calls[0].timeInfo.ppqPos, 2.5);
    EXPECT_NE(calls[0].timeInfo.flags & kVstPpqPosValid, 0);
    EXPECT_DOUBLE_EQ(calls[1].timeInfo.tempo, 90.0);
    EXPECT_EQ(calls[1].timeInfo.flags & kVstPpqPosValid, 0);
    EXPECT_NE(calls[1].timeInfo.flags & kVstTempoValid, 0);
}

// The time information carries the rate the core was prepared at, the
// host's, not the rate it was made with.
TEST_F(AudioTest, TheTimeInformationCarriesTheHostsRate)
{
    for (const float rate : {48000.0f, 96000.0f})
    {
        SCOPED_TRACE(rate);
        open(2, rate);
        // 256 differs from the 1024 frames set at creation, which forces the preparation this test
        // is after.
        Block block(2, 256);
        run(block, 256); // a new length: prepared again at the host's rate
        run(block, 256);
        const auto calls = processCalls();
        ASSERT_EQ(calls.size(), 2u);
        for (const probe::Call& call : calls)
        {
            ASSERT_TRUE(call.hadTimeInfo);
            EXPECT_EQ(call.timeInfo.sampleRate, static_cast<double>(rate));
        }
    }
}

TEST_F(AudioTest, SeveralContextsInOneCallAreServedInTurn)
{
    open(2);
    auto second = module->instance(2);
    ASSERT_TRUE(second);
    // Must be read before another instance is created. The fixture's core member still refers to
    // the first one, so the two records can be checked apart.
    probe::Instance* secondCore = probe::lastInstance();
    second->setBypass(true);
    Block first(2, 16), other(2, 16);
    aaxhost::HostedInstance::processTogether({instance.get(), second.get()},
                                             {first.inPointers.data(), other.inPointers.data()},
                                             {first.outPointers.data(), other.outPointers.data()}, 16);
    EXPECT_FLOAT_EQ(first.out[1][3], kGain * first.in[1][3]);
    EXPECT_EQ(other.out, other.in);
    EXPECT_EQ(processCalls().size(), 1u);
    EXPECT_TRUE(callsOfKind(secondCore, probe::CallKind::ProcessReplacing).empty());
}

TEST_F(AudioTest, LatencyIsReportedToTheController)
{
    // Set before open(), since the shape applies to the next core created.
    probe::nextShape().initialDelay = 64;
    open(1);
    ASSERT_FALSE(instance->context().latencyReports().empty());
    EXPECT_EQ(instance->context().latencyReports().back(), 64);
}

} // namespace
} // namespace moduletest
