// How processReplacing treats its buffers, the sample rate it works at, and
// what comes out when values move or the signal dies away.
#include "parameter_law.h"
#include "test_signals.h"
#include "test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <utility>
#include <vector>

namespace eqtest {
namespace {

using Settings = std::vector<std::pair<int, float>>;

// Every band doing something, both cuts at their steepest.
const Settings kEverythingOn = {
    {LowCutOn, 1},           {LowCutFreq, freqValue(60)},        {LowCutSlope, slopeValue(48)},
    {LowShelfFreq, freqValue(150)}, {LowShelfGain, bandGainValue(4)},
    {Peak1Freq, freqValue(400)},    {Peak1Gain, bandGainValue(-6)},   {Peak1Q, qValue(1.5)},
    {Peak2Freq, freqValue(1800)},   {Peak2Gain, bandGainValue(5)},    {Peak2Q, qValue(0.8)},
    {Peak3Freq, freqValue(7000)},   {Peak3Gain, bandGainValue(-3)},   {Peak3Q, qValue(3)},
    {HighShelfFreq, freqValue(10000)}, {HighShelfGain, bandGainValue(2.5)},
    {HighCutOn, 1},          {HighCutFreq, freqValue(15000)},    {HighCutSlope, slopeValue(48)},
    {OutputGain, outputGainValue(-2)},
};

// Changes that make every band glide or fade at once.
const Settings kEverythingMoves = {
    {LowCutSlope, slopeValue(12)}, {LowShelfGain, bandGainValue(-10)}, {Peak1Freq, freqValue(3000)},
    {Peak2Q, qValue(6)},           {Peak3On, 0},                       {HighShelfFreq, freqValue(3000)},
    {HighCutOn, 0},                {OutputGain, outputGainValue(6)},
};

void apply(TestHost& host, const Settings& settings)
{
    // Parameters that are not listed keep their present values, so a second call changes the first
    // set rather than replacing it.
    for (const auto& [index, value] : settings) host.setParameter(index, value);
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 differ here, and a NaN
    // equals a NaN of the same pattern. The sizes are compared first, which keeps memcmp inside
    // both vectors.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(EqualiserProcessing, InPlaceEqualsSeparateBuffersBitForBit)
{
    constexpr int kBlock = 256;
    constexpr std::size_t kFrames = 200 * kBlock;
    TestHost inPlace(HostKind::Answering, 48000), separate(HostKind::Answering, 48000);
    for (TestHost* h : {&inPlace, &separate}) {
        // The settings go in before prepare, so both hosts start the run with the same values.
        apply(*h, kEverythingOn);
        h->prepare(48000, kBlock);
    }
    const std::vector<float> inL = noise(kFrames, 0.5f, 1), inR = noise(kFrames, 0.5f, 2);
    std::vector<float> l = inL, r = inR;
    // The outputs start at a value that silence or a copied input would not give, so samples the
    // effect leaves unwritten fail the comparison.
    std::vector<float> outL(kFrames, 7.0f), outR(kFrames, 7.0f);
    for (std::size_t done = 0; done < kFrames; done += kBlock) {
        // Half of 51200 frames is 25600, the start of block 100, so the test is met exactly once.
        // The second half then runs while values are gliding, where an output written before its
        // input is read would also show.
        if (done == kFrames / 2) {
            apply(inPlace, kEverythingMoves);
            apply(separate, kEverythingMoves);
        }
        float* io[2] = {l.data() + done, r.data() + done};
        // The same two pointers serve as input and output, so each sample is overwritten by its
        // own result.
        inPlace.effect()->processReplacing(inPlace.effect(), io, io, kBlock);
        // processReplacing takes pointers to non-const samples, hence the cast. The comparison
        // with inL at the end relies on the input staying as it was.
        float* in[2] = {const_cast<float*>(inL.data()) + done, const_cast<float*>(inR.data()) + done};
        float* out[2] = {outL.data() + done, outR.data() + done};
        separate.effect()->processReplacing(separate.effect(), in, out, kBlock);
    }
    EXPECT_TRUE(sameBits(l, outL));
    EXPECT_TRUE(sameBits(r, outR));
    // Without this the test would also pass for an effect that copies its input.
    EXPECT_FALSE(sameBits(l, inL)) << "the equaliser must have changed the signal";
}

TEST(EqualiserProcessing, OneBufferForEveryChannelGivesTheStereoResult)
{
    // The mono case of the AAX module: all four inputs and both outputs are
    // one channel. Both channels see the same samples, so the result is the
    // stereo result of that signal on both sides.
    constexpr std::size_t kFrames = 20000;
    TestHost mono(HostKind::Answering, 44100), stereo(HostKind::Answering, 44100);
    for (TestHost* h : {&mono, &stereo}) {
        apply(*h, kEverythingOn);
        h->prepare(44100);
    }
    const std::vector<float> signal = noise(kFrames, 0.5f, 3);
    std::vector<float> channel = signal;
    for (std::size_t done = 0; done < kFrames; done += 500) {
        // All the pointers advance together, so each call sees one stretch of 500 frames under
        // every channel. An effect that wrote the left output before reading the right input would
        // filter the samples twice here.
        float* in[4] = {channel.data() + done, channel.data() + done, channel.data() + done, channel.data() + done};
        float* out[2] = {channel.data() + done, channel.data() + done};
        mono.effect()->processReplacing(mono.effect(), in, out, 500);
    }
    std::vector<float> l = signal, r = signal;
    stereo.process(l, r, 500);
    // Both outputs land in the one channel, so it holds a single result; the stereo host got the
    // same signal on both sides, and its right channel serves as the reference.
    EXPECT_TRUE(sameBits(channel, r));
}

TEST(EqualiserProcessing, ResultDoesNotDependOnTheHostsBlockLength)
{
    constexpr std::size_t kFrames = 16384;
    constexpr std::size_t kChange = 4096; // values move here, whatever the blocks
    const std::vector<float> inL = noise(kFrames, 0.5f, 4), inR = noise(kFrames, 0.5f, 5);
    std::vector<float> referenceL, referenceR;
    // 4096 comes first and becomes the reference, since it takes the part before the change in one
    // block. Of the others, 7, 100 and 513 do not divide 4096, so the change does not fall on a
    // whole number of their blocks.
    for (int block : {4096, 1, 7, 32, 100, 513}) {
        TestHost host(HostKind::Answering, 96000);
        apply(host, kEverythingOn);
        host.prepare(96000, block);
        // The signal is cut at kChange so that the new values arrive between samples 4095 and 4096
        // for each block length; a change made at a block's edge alone would move with the length.
        std::vector<float> l1(inL.begin(), inL.begin() + kChange), r1(inR.begin(), inR.begin() + kChange);
        host.process(l1, r1, block);
        apply(host, kEverythingMoves);
        std::vector<float> l2(inL.begin() + kChange, inL.end()), r2(inR.begin() + kChange, inR.end());
        host.process(l2, r2, block);
        l1.insert(l1.end(), l2.begin(), l2.end());
        r1.insert(r1.end(), r2.begin(), r2.end());
        // The first pass only stores its result. The later ones must match it to the bit, so ramps
        // and filter updates have to follow the count of samples and not the count of calls.
        if (referenceL.empty()) {
            referenceL = l1;
            referenceR = r1;
            continue;
        }
        EXPECT_TRUE(sameBits(l1, referenceL)) << "blocks of " << block;
        EXPECT_TRUE(sameBits(r1, referenceR)) << "blocks of " << block;
    }
}

TEST(EqualiserProcessing, FlatProgramPassesTheInputThroughUnchanged)
{
    // Only what lies below the silence threshold changes: it becomes 0.
    constexpr std::size_t kFrames = 3000;
    std::vector<float> inL = noise(kFrames, 0.5f, 10), inR = noise(kFrames, 0.5f, 11);
    // The three tiny samples sit at neighbouring places in different channels and at the very last
    // frame, so the threshold is tested near the start of the signal and at its end. 1e-31 is
    // still a normal float, -1e-40 is subnormal.
    inL[5] = 1e-31f;
    inR[6] = -1e-40f;
    inL[kFrames - 1] = -1e-33f;
    std::vector<float> expectedL = inL, expectedR = inR;
    // The expected value is positive zero, also for the negative samples: sameBits would reject
    // -0.0.
    expectedL[5] = expectedR[6] = expectedL[kFrames - 1] = 0.0f;
    for (int block : {1, 3, 7, 32, 100, 513}) {
        // No settings are applied, so this is the program a new effect starts with.
        TestHost host(HostKind::Answering, 48000);
        host.prepare(48000, block);
        std::vector<float> l = inL, r = inR;
        host.process(l, r, block);
        EXPECT_TRUE(sameBits(l, expectedL)) << "blocks of " << block;
        EXPECT_TRUE(sameBits(r, expectedR)) << "blocks of " << block;
    }
}

TEST(EqualiserProcessing, EachChannelKeepsToItself)
{
    for (bool leftSounds : {true, false}) {
        TestHost host(HostKind::Answering, 48000);
        apply(host, kEverythingOn);
        host.prepare(48000);
        // 4099 frames in blocks of 97 leave a last block of 25, so a short remainder is covered
        // too.
        const std::vector<float> sound = noise(4099, 0.5f, 12), quiet(sound.size(), 0.0f);
        std::vector<float> l = leftSounds ? sound : quiet, r = leftSounds ? quiet : sound;
        host.process(l, r, 97);
        const std::vector<float>& silent = leftSounds ? r : l;
        const std::vector<float>& sounding = leftSounds ? l : r;
        // The silent side must hold exact zeros even with both cuts and all bands at work; the
        // least leak from the other channel changes its bits.
        EXPECT_TRUE(sameBits(silent, quiet)) << (leftSounds ? "right" : "left") << " must stay silent";
        // The other side has to sound, or an effect that mutes everything would pass.
        EXPECT_TRUE(std::any_of(sounding.begin(), sounding.end(), [](float v) { return v != 0.0f; }));
    }
}

// The largest second difference |x[i] - 2 x[i-1] + x[i-2]| in [from, to).
// A steady 100 Hz tone of amplitude A has A (2 pi 100 / fs)^2 at most; a
// value that jumps, or a filter restarted from rest, leaves a kink of the
// order of the signal itself.
double largestKink(const std::vector<float>& x, std::size_t from, std::size_t to)
{
    double worst = 0.0;
    // The first index is at least 2 because the sum looks two samples back.
    for (std::size_t i = std::max<std::size_t>(from, 2); i < to; ++i)
        worst = std::max(worst, std::fabs(static_cast<double>(x[i]) - 2.0 * x[i - 1] + x[i - 2]));
    return worst;
}

// A 100 Hz tone runs through the effect; at its crest `after` is applied (or
// a program chosen). While the change happens, the kinks must stay close to
// those of the steady tone before and after it.
void expectNoClick(TestHost& host, const Settings& after, int program = -1)
{
    // The tone's own kink is 0.5 (2 pi 100 / 48000)^2, about 8.6e-5. At unchanged level the limit
    // is therefore 3 * 8.6e-5 + 0.002, about 0.0023, while a jump of the full amplitude at the
    // crest would give about 0.5. The allowance leaves room for a smooth glide, which bends the
    // tone more than the steady state does.
    constexpr double kSampleRate = 48000.0;
    constexpr std::size_t kSettle = 9600;
    constexpr std::size_t kFrames = 4 * kSettle;
    constexpr std::size_t kTransition = 4800;
    constexpr double kMargin = 3.0;
    constexpr double kAllowance = 2e-3;
    host.prepare(kSampleRate, 64);
    // One period is 480 samples, so kSettle is 20 whole periods and the tone is back at its crest
    // there. A sudden gain change makes its largest step at that point; at a zero crossing it
    // might pass unseen.
    const std::vector<float> tone = sine(kFrames, 100.0, kSampleRate, 0.5f, kPi / 2); // crest at kSettle
    std::vector<float> l(tone.begin(), tone.begin() + kSettle), r = l;
    host.process(l, r, 64);
    apply(host, after);
    // A negative program means that none is chosen; the program change takes the place of the
    // settings, which are then empty.
    if (program >= 0) host.dispatch(effSetProgram, 0, program);
    std::vector<float> l2(tone.begin() + kSettle, tone.end()), r2 = l2;
    host.process(l2, r2, 64);
    // The two parts are joined again so that the differences across the seam, where the change
    // happened, are measured as well.
    l.insert(l.end(), l2.begin(), l2.end());
    // The steady level is taken from the second half of the first part and the last 9600 samples,
    // when filters have settled. The larger of the two counts, because a change may raise or lower
    // the tone a good deal.
    const double steady = std::max(largestKink(l, kSettle / 2, kSettle), largestKink(l, kFrames - kSettle, kFrames));
    // The window starts two samples before the change and runs 4800 samples, or 0.1 s, past it.
    // Only the left channel is measured, as both carry the same tone.
    EXPECT_LT(largestKink(l, kSettle - 2, kSettle + kTransition), kMargin * steady + kAllowance);
}

struct MoveCase
{
    const char* name;
    // Set before the run starts, so that the first part is heard with these values already in
    // place; the second set arrives in the middle.
    Settings before;
    Settings after;
};

void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

class EqualiserValueMoveTest : public testing::TestWithParam<MoveCase>
{
};

TEST_P(EqualiserValueMoveTest, DoesNotClick)
{
    TestHost host(HostKind::Answering, 48000);
    // This must come before expectNoClick, which prepares the host and starts the tone at once.
    apply(host, GetParam().before);
    expectNoClick(host, GetParam().after);
}

// Most bands sit near the 100 Hz tone on at least one side of the move, so the change alters the
// tone strongly. PeakFrequencyJump, for one, takes a 12 dB boost from the tone itself to 12 kHz.
// The names become parts of test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    EqualiserMoves, EqualiserValueMoveTest,
    testing::Values(
        MoveCase{"PeakGainFullSwing", {{Peak1Freq, freqValue(150)}, {Peak1Gain, bandGainValue(-18)}},
                 {{Peak1Gain, bandGainValue(18)}}},
        MoveCase{"PeakFrequencyJump", {{Peak2Freq, freqValue(100)}, {Peak2Gain, bandGainValue(12)}},
                 {{Peak2Freq, freqValue(12000)}}},
        MoveCase{"PeakQJump", {{Peak3Freq, freqValue(110)}, {Peak3Gain, bandGainValue(12)}, {Peak3Q, qValue(0.1)}},
                 {{Peak3Q, qValue(10)}}},
        MoveCase{"PeakSwitchedOff", {{Peak1Freq, freqValue(100)}, {Peak1Gain, bandGainValue(18)}},
                 {{Peak1On, 0}}},
        MoveCase{"ShelfSwitchedOn", {{LowShelfFreq, freqValue(300)}, {LowShelfGain, bandGainValue(15)}, {LowShelfOn, 0}},
                 {{LowShelfOn, 1}}},
        MoveCase{"LowCutSwitchedOn", {{LowCutFreq, freqValue(200)}, {LowCutSlope, slopeValue(48)}},
                 {{LowCutOn, 1}}},
        MoveCase{"LowCutSwitchedOff", {{LowCutOn, 1}, {LowCutFreq, freqValue(150)}, {LowCutSlope, slopeValue(24)}},
                 {{LowCutOn, 0}}},
        MoveCase{"LowCutSlopeChange", {{LowCutOn, 1}, {LowCutFreq, freqValue(100)}, {LowCutSlope, slopeValue(12)}},
                 {{LowCutSlope, slopeValue(48)}}},
        MoveCase{"HighCutFrequencyJump", {{HighCutOn, 1}, {HighCutFreq, freqValue(20000)}},
                 {{HighCutFreq, freqValue(110)}}},
        MoveCase{"OutputGainFullSwing", {{OutputGain, outputGainValue(-24)}}, {{OutputGain, outputGainValue(18)}}}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST(EqualiserProcessing, ProgramChangeDoesNotClick)
{
    TestHost host(HostKind::Answering, 48000);
    expectNoClick(host, {}, 2); // "Bass Boost": +6 dB shelf right at the tone
}

bool normalOrZero(float v)
{
    // NaN and infinity are refused along with subnormals, since only two classes are let through.
    const int kind = std::fpclassify(v);
    return kind == FP_ZERO || kind == FP_NORMAL;
}

struct TailCase
{
    const char* name;
    float silence; // the "silent" input sample: zero or a subnormal float
};

void PrintTo(const TailCase& c, std::ostream* os)
{
    *os << c.name;
}

class EqualiserDecayTest : public testing::TestWithParam<TailCase>
{
};

TEST_P(EqualiserDecayTest, LoudThenSilentEndsInZerosWithoutSubnormals)
{
    constexpr double kSampleRate = 48000.0;
    TestHost host(HostKind::Answering, kSampleRate);
    apply(host, kEverythingOn);
    // This follows apply because kEverythingOn sets the same parameter to a Q of 0.8, and the
    // later value holds.
    host.setParameter(Peak2Q, qValue(10)); // a long ring
    host.prepare(kSampleRate);
    // One second of full-scale noise fills the filters, so there is real energy to die away in the
    // tail.
    std::vector<float> l = noise(48000, 1.0f, 6), r = noise(48000, 1.0f, 7);
    host.process(l, r);
    const float s = GetParam().silence;
    std::vector<float> tailL(10 * 48000), tailR(10 * 48000);
    // The sign alternates from sample to sample, so the subnormal case is not a constant that a
    // low cut would remove by itself. With s = 0 the even samples are -0.0 and the odd ones 0.0.
    for (std::size_t i = 0; i < tailL.size(); ++i) tailL[i] = tailR[i] = (i & 1) ? s : -s;
    host.process(tailL, tailR);
    // The whole tail is searched, because subnormals would appear on the way down, long before the
    // output has reached zero.
    for (std::size_t i = 0; i < tailL.size(); ++i) {
        ASSERT_TRUE(normalOrZero(tailL[i]) && normalOrZero(tailR[i])) << "sample " << i;
    }
    // By the last of the ten seconds the output must be exactly zero, not merely small. Either
    // sign of zero passes this comparison.
    for (std::size_t i = tailL.size() - 48000; i < tailL.size(); ++i) {
        ASSERT_EQ(tailL[i], 0.0f) << "sample " << i;
        ASSERT_EQ(tailR[i], 0.0f) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(EqualiserTails, EqualiserDecayTest,
                         testing::Values(TailCase{"TrueSilence", 0.0f}, TailCase{"SubnormalInput", 1e-40f}),
                         [](const testing::TestParamInfo<TailCase>& info) { return std::string(info.param.name); });

TEST(EqualiserProcessing, RecoversFromANonFiniteInput)
{
    TestHost host(HostKind::Answering, 48000);
    apply(host, kEverythingOn);
    host.prepare(48000);
    std::vector<float> l = noise(4800, 0.5f, 8), r = l;
    // One channel gets a NaN and the other an infinity, each for a single sample. In a recursive
    // filter either would stay in the state and spoil all later output unless the state is
    // cleared.
    l[100] = std::nanf("");
    r[100] = INFINITY;
    host.process(l, r);
    std::vector<float> after = noise(48000, 0.5f, 9), afterR = after;
    host.process(after, afterR);
    // The first 4800 samples, 0.1 s, are left unchecked as time to recover; after that each sample
    // must be finite.
    for (std::size_t i = 4800; i < after.size(); ++i) {
        ASSERT_TRUE(std::isfinite(after[i]) && std::isfinite(afterR[i])) << "sample " << i;
    }
}

// The response at one frequency, from the impulse response.
double peakGainDbAt(TestHost& host, double frequency, double sampleRate)
{
    // 32768 samples leave the narrow peak time to ring out, so that cutting the response short
    // does not lower the measured gain. Both channels are fed, but only the left one is measured.
    std::vector<float> l = impulse(1 << 15), r = impulse(1 << 15);
    host.process(l, r);
    return toDb(magnitudeAt(l, frequency, sampleRate));
}

struct RateCase
{
    const char* name;
    HostKind host;
    double rateSent;     // through effSetSampleRate; 0: none
    double hostAnswer;   // what the host answers when asked
    double rateExpected; // the rate the filters must be designed for
};

void PrintTo(const RateCase& c, std::ostream* os)
{
    *os << c.name;
}

class EqualiserSampleRateTest : public testing::TestWithParam<RateCase>
{
};

TEST_P(EqualiserSampleRateTest, FiltersAreDesignedForTheRightRate)
{
    // A narrow +12 dB peak at 5 kHz: designed for the wrong rate it would sit
    // at another frequency and show far less than 12 dB at 5 kHz.
    const RateCase& c = GetParam();
    // The host's answer is fixed when it is made, separately from the rate sent below, so the two
    // can disagree.
    TestHost host(c.host, c.hostAnswer);
    host.setParameter(Peak2Freq, freqValue(5000));
    host.setParameter(Peak2Gain, bandGainValue(12));
    host.setParameter(Peak2Q, qValue(8));
    // The order matters: off, then the rate, then on, as the host is asked for its rate on resume.
    // In the stale case 44100 is sent first, and the answer of 48000 must replace it when the
    // effect is switched on.
    host.dispatch(effMainsChanged, 0, 0);
    if (c.rateSent > 0) host.dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(c.rateSent));
    host.dispatch(effMainsChanged, 1, 1);
    // In that stale case, a filter designed for 44100 but run at 48000 would peak at 5000 * 48000
    // / 44100, about 5442 Hz. With a Q of 8 the band is only about 625 Hz wide, so the gain at 5
    // kHz would miss the 0.05 dB tolerance by far.
    EXPECT_NEAR(peakGainDbAt(host, 5000, c.rateExpected), 12.0, 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    EqualiserRates, EqualiserSampleRateTest,
    testing::Values(RateCase{"SilentHostKeepsTheRateSent", HostKind::Silent, 96000, 0, 96000},
                    RateCase{"SilentHostAndNoRateMeans44100", HostKind::Silent, 0, 0, 44100},
                    RateCase{"HostAnswerAgreesWithRateSent", HostKind::Answering, 88200, 88200, 88200},
                    RateCase{"HostAnswerWinsOverAStaleRate", HostKind::Answering, 44100, 48000, 48000}),
    [](const testing::TestParamInfo<RateCase>& info) { return std::string(info.param.name); });

TEST(EqualiserProcessing, SilentHostIsAskedVersionRateAndBlockSize)
{
    TestHost host(HostKind::Silent, 44100);
    const std::vector<HostCall> calls = host.calls();
    // An ASSERT, because front on an empty vector is undefined.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().opcode, audioMasterVersion) << "asked at creation";
    EXPECT_EQ(host.callCount(audioMasterGetSampleRate), 1) << "asked on resume";
    EXPECT_EQ(host.callCount(audioMasterGetBlockSize), 1) << "asked on resume";
}

TEST(EqualiserProcessing, NullHostCallbackIsNeverCalled)
{
    // The entry is called directly, without a TestHost, because the callback itself has to be null
    // here.
    AEffect* effect = equaliserEntry()(nullptr);
    ASSERT_NE(effect, nullptr);
    effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f);
    // Opening, resuming, changing the program and processing are each points where an effect may
    // turn to its host, so the test passes through them in the order a host would use.
    effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
    effect->dispatcher(effect, effSetProgram, 0, 3, nullptr, 0.0f);
    std::vector<float> l = noise(1024, 0.5f), r = l;
    float* io[2] = {l.data(), r.data()};
    effect->processReplacing(effect, io, io, 1024);
    for (float v : l) ASSERT_TRUE(std::isfinite(v));
    // Closing comes last, and the effect is not touched after it; the samples belong to the test's
    // own vectors.
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
}

} // namespace
} // namespace eqtest
