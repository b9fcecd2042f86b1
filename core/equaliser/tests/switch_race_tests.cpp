// A program change or a chunk restore on the main thread while the audio
// thread processes must reach the filters as one whole: every settings update
// sees either all of the old values or all of the new ones.
//
// The output tells: processing is deterministic, so if the switch arrived
// whole, the raced output is exactly that of a single-threaded run that
// switches before the call where the raced output first departs from the old
// program. A settings update that saw part of each program leaves the filters
// somewhere no such run goes, and the samples differ from there on.
#include "parameter_law.h"
#include "test_signals.h"
#include "test_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace eqtest {
namespace {

// One call per settings update: the effect reads its values every 32 samples.
constexpr int kCallFrames = 32;
constexpr int kCalls = 96;
constexpr std::size_t kFrames = static_cast<std::size_t>(kCalls) * kCallFrames;
constexpr int kTrials = 400;

using Values = std::vector<float>;

void apply(TestHost& host, const Values& values)
{
    for (int i = 0; i < ParamCount; ++i) host.setParameter(i, values[i]);
}

// The two programs differ in the first and the last parameter only, the
// first and the last that a switch writes and an update reads, so a mix of
// them is a mix of the programs. Only the low cut runs, which keeps a call
// short and the update's share of it, where a mix can happen, large.
struct Programs
{
    Values before, after;
};

Programs racedPrograms()
{
    TestHost host;
    Values flat;
    for (int i = 0; i < ParamCount; ++i) flat.push_back(host.getParameter(i));
    Programs p{flat, flat};
    p.before[LowCutOn] = p.after[LowCutOn] = switchValue(true);
    p.before[LowCutFreq] = freqValue(100.0);
    p.after[LowCutFreq] = freqValue(400.0);
    p.before[OutputGain] = outputGainValue(0.0);
    p.after[OutputGain] = outputGainValue(-6.0);
    return p;
}

std::vector<std::uint8_t> chunkHolding(const Values& values)
{
    TestHost host;
    apply(host, values);
    void* data = nullptr;
    const VstIntPtr length = host.dispatch(effGetChunk, 0, 0, &data);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return std::vector<std::uint8_t>(bytes, bytes + length);
}

struct SwitchCase
{
    const char* name;
    // Leaves the host on the old program, ready for `change`.
    std::function<void(TestHost&, const Programs&)> setUp;
    std::function<void(TestHost&)> change;
};

std::ostream& operator<<(std::ostream& os, const SwitchCase& c)
{
    return os << c.name;
}

std::vector<SwitchCase> switchCases()
{
    static const std::vector<std::uint8_t> chunk = chunkHolding(racedPrograms().after);
    return {
        {"ProgramChange",
         [](TestHost& host, const Programs& p) {
             host.dispatch(effSetProgram, 0, 1);
             apply(host, p.after);
             host.dispatch(effSetProgram, 0, 0);
             apply(host, p.before);
         },
         [](TestHost& host) { host.dispatch(effSetProgram, 0, 1); }},
        {"ChunkRestore", [](TestHost& host, const Programs& p) { apply(host, p.before); },
         [](TestHost& host) {
             host.dispatch(effSetChunk, 0, static_cast<VstIntPtr>(chunk.size()),
                           const_cast<std::uint8_t*>(chunk.data()));
         }},
    };
}

struct Stereo
{
    Values left, right;
};

void processCall(TestHost& host, const Stereo& input, Stereo& output, int call)
{
    const std::size_t at = static_cast<std::size_t>(call) * kCallFrames;
    for (std::size_t i = at; i < at + kCallFrames; ++i) {
        output.left[i] = input.left[i];
        output.right[i] = input.right[i];
    }
    float* io[2] = {output.left.data() + at, output.right.data() + at};
    host.effect()->processReplacing(host.effect(), io, io, kCallFrames);
}

// Output of a fresh instance that switches before call `switchCall`
// (never, for kCalls).
Stereo singleThreaded(const SwitchCase& c, const Programs& p, const Stereo& input, int switchCall)
{
    TestHost host(HostKind::Answering, 48000, kCallFrames);
    c.setUp(host, p);
    Stereo out{Values(kFrames), Values(kFrames)};
    for (int call = 0; call < kCalls; ++call) {
        if (call == switchCall) c.change(host);
        processCall(host, input, out, call);
    }
    return out;
}

Stereo raced(const SwitchCase& c, const Programs& p, const Stereo& input, int switchAfter, int spins)
{
    TestHost host(HostKind::Answering, 48000, kCallFrames);
    c.setUp(host, p);
    Stereo out{Values(kFrames), Values(kFrames)};
    std::atomic<int> done{0};
    std::thread audio([&] {
        for (int call = 0; call < kCalls; ++call) {
            processCall(host, input, out, call);
            done.store(call + 1, std::memory_order_release);
        }
    });
    while (done.load(std::memory_order_acquire) < switchAfter) {
    }
    for (int i = 0; i < spins; ++i) done.load(std::memory_order_relaxed); // lands anywhere in a call
    c.change(host);
    audio.join();
    return out;
}

// The first sample where two outputs differ, or kFrames.
std::size_t firstDifference(const Stereo& a, const Stereo& b)
{
    for (std::size_t i = 0; i < kFrames; ++i)
        if (a.left[i] != b.left[i] || a.right[i] != b.right[i]) return i;
    return kFrames;
}

class EqualiserSwitchRace : public testing::TestWithParam<SwitchCase>
{
};

TEST_P(EqualiserSwitchRace, EverySettingsUpdateSeesOneWholeProgram)
{
    const SwitchCase& c = GetParam();
    const Programs programs = racedPrograms();
    const Stereo input{noise(kFrames, 0.5f, 7), noise(kFrames, 0.5f, 8)};
    const Stereo unchanged = singleThreaded(c, programs, input, kCalls);
    // Without this the comparison below could not tell a mix from a switch.
    ASSERT_LT(firstDifference(unchanged, singleThreaded(c, programs, input, 0)), kFrames);

    std::uint32_t seed = 2024;
    auto next = [&seed](std::uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % range);
    };
    int switched = 0, mixed = 0;
    std::string firstMix;
    for (int trial = 0; trial < kTrials; ++trial) {
        const Stereo out = raced(c, programs, input, 4 + next(kCalls / 2), next(3000));
        const std::size_t departure = firstDifference(out, unchanged);
        if (departure == kFrames) continue; // the switch came after the last update
        ++switched;
        const int call = static_cast<int>(departure / kCallFrames);
        const std::size_t mismatch = firstDifference(out, singleThreaded(c, programs, input, call));
        if (mismatch == kFrames) continue;
        if (mixed++ == 0)
            firstMix = "trial " + std::to_string(trial) + ": departs in call " + std::to_string(call)
                       + ", differs from a whole switch there at sample " + std::to_string(mismatch);
    }
    EXPECT_EQ(mixed, 0) << "settings updates that mixed two programs, first at " << firstMix;
    EXPECT_GT(switched, 0);
}

INSTANTIATE_TEST_SUITE_P(Equaliser, EqualiserSwitchRace, testing::ValuesIn(switchCases()),
                         [](const testing::TestParamInfo<SwitchCase>& info) { return info.param.name; });

} // namespace
} // namespace eqtest
