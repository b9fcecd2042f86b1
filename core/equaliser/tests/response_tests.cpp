// The magnitude response of every band type, measured through
// processReplacing, against the analytic response of its cookbook design.
// The cookbook filters are bilinear transforms of analog prototypes, warped
// so that the corner lands exactly: |H(e^jw)| = |Ha(j W)| with
// W = tan(pi f / fs) / tan(pi f0 / fs).
#include "parameter_law.h"
#include "test_signals.h"
#include "test_host.h"

#include <equaliser_response.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eqtest {
namespace {

using Complex = std::complex<double>;

// Allowed distance between two decibel values, on either side.
constexpr double kToleranceDb = 0.02;
constexpr double kDeepStopDb = -60.0; // below this only "at least this deep" is checked
// Samples of impulse response that are measured: 65536 is about 4.4 s at 15 kHz but only 0.33 s at
// 200 kHz. A filter that still rings at the end would lose its tail and miss the tolerance.
constexpr std::size_t kResponseLength = 1 << 16;
// One over the square root of two; both shelf formulas use it, as the shelves have no Q setting in
// these cases.
constexpr double kShelfQ = 0.70710678118654752;
// Corners above this fraction of the sample rate are held there.
constexpr double kHighestCorner = 0.45;

// Frequency on the analog prototype's axis, where the corner sits at 1. A corner of 20000 Hz is
// held at 19845 Hz for a 44100 Hz rate and at 6750 Hz for 15000 Hz. The tangent has its pole at
// half the sample rate, so f must stay below that; frequenciesFor sees to it.
double warped(double f, double f0, double fs)
{
    const double corner = std::min(f0, kHighestCorner * fs);
    return std::tan(kPi * f / fs) / std::tan(kPi * corner / fs);
}

// Divides by 40, not 20, because this is the square root of the band's gain: the formulas below
// apply it twice. For 12 dB it is about 1.995, and its square 3.98 is 12 dB.
double amplitudeOf(double db)
{
    return std::pow(10.0, db / 40.0);
}

// Butterworth magnitude of the given order.
double lowPass(double f, double f0, int order, double fs)
{
    // At the corner the warped frequency is 1, so the result is 0.707, or -3.01 dB, whatever the
    // order.
    return 1.0 / std::sqrt(1.0 + std::pow(warped(f, f0, fs), 2.0 * order));
}

// The low-pass mirrored around the corner: the negative exponent is the same as putting in the
// reciprocal of the warped frequency.
double highPass(double f, double f0, int order, double fs)
{
    return 1.0 / std::sqrt(1.0 + std::pow(warped(f, f0, fs), -2.0 * order));
}

// At the centre s is j, so s * s + 1 vanishes and the ratio left is (a / q) / (1 / (a * q)) = a *
// a, the full gain whatever the q. Far from the centre the s * s or the 1 dominates both halves
// and the result tends to 1.
double peaking(double f, double f0, double db, double q, double fs)
{
    const double a = amplitudeOf(db);
    const Complex s(0.0, warped(f, f0, fs));
    return std::abs((s * s + s * (a / q) + 1.0) / (s * s + s / (a * q) + 1.0));
}

// Far below the corner the fraction tends to a, giving a * a, the full gain; far above it tends to
// 1 / a, giving 1. At the corner both halves have the same magnitude, so the result is a: half the
// decibels, such as 3 dB for a 6 dB shelf.
double lowShelf(double f, double f0, double db, double fs)
{
    const double a = amplitudeOf(db);
    const double k = std::sqrt(a) / kShelfQ;
    const Complex s(0.0, warped(f, f0, fs));
    return a * std::abs((s * s + k * s + a) / (a * s * s + k * s + 1.0));
}

// The low shelf with the two ends exchanged: 1 far below the corner, a * a far above it, and again
// half the decibels at the corner itself.
double highShelf(double f, double f0, double db, double fs)
{
    const double a = amplitudeOf(db);
    const double k = std::sqrt(a) / kShelfQ;
    const Complex s(0.0, warped(f, f0, fs));
    return a * std::abs((a * s * s + k * s + 1.0) / (s * s + k * s + a));
}

// Plain amplitude gain, hence 20 where amplitudeOf has 40: -6 dB gives about 0.501.
double gain(double db)
{
    return std::pow(10.0, db / 20.0);
}

using Settings = std::vector<std::pair<int, float>>;
using Expected = std::function<double(double f, double fs)>;

// One set of parameters with the curve it must produce. Parameters not listed in settings keep the
// values of a fresh host, so expected has to account for the listed ones only. The name becomes
// part of a test name, so it must be unique and made of letters, digits or underscores.
struct ResponseCase
{
    const char* name;
    Settings settings;
    double corner; // where the curve bends: measured around it too
    Expected expected;
};

// A local static is built on first use, so the list is ready whenever the test registration asks
// for its size, and the references the tests hold stay valid. The order given to the cut formulas
// is the slope divided by 6, as each order adds 6 dB per octave: slope 24 is order 4 and slope 48
// is order 8.
const std::vector<ResponseCase>& responseCases()
{
    static const std::vector<ResponseCase> cases = {
        {"LowCut12At100",
         {{LowCutOn, 1}, {LowCutFreq, freqValue(100)}, {LowCutSlope, slopeValue(12)}},
         100,
         [](double f, double fs) { return highPass(f, 100, 2, fs); }},
        {"LowCut24At100",
         {{LowCutOn, 1}, {LowCutFreq, freqValue(100)}, {LowCutSlope, slopeValue(24)}},
         100,
         [](double f, double fs) { return highPass(f, 100, 4, fs); }},
        {"LowCut36At100",
         {{LowCutOn, 1}, {LowCutFreq, freqValue(100)}, {LowCutSlope, slopeValue(36)}},
         100,
         [](double f, double fs) { return highPass(f, 100, 6, fs); }},
        {"LowCut48At100",
         {{LowCutOn, 1}, {LowCutFreq, freqValue(100)}, {LowCutSlope, slopeValue(48)}},
         100,
         [](double f, double fs) { return highPass(f, 100, 8, fs); }},
        {"HighCut12At5k",
         {{HighCutOn, 1}, {HighCutFreq, freqValue(5000)}, {HighCutSlope, slopeValue(12)}},
         5000,
         [](double f, double fs) { return lowPass(f, 5000, 2, fs); }},
        {"HighCut48At5k",
         {{HighCutOn, 1}, {HighCutFreq, freqValue(5000)}, {HighCutSlope, slopeValue(48)}},
         5000,
         [](double f, double fs) { return lowPass(f, 5000, 8, fs); }},
        {"HighCut12At20kHeldBelowNyquist",
         {{HighCutOn, 1}, {HighCutFreq, freqValue(20000)}, {HighCutSlope, slopeValue(12)}},
         20000,
         [](double f, double fs) { return lowPass(f, 20000, 2, fs); }},
        {"LowShelfPlus6At200",
         {{LowShelfFreq, freqValue(200)}, {LowShelfGain, bandGainValue(6)}},
         200,
         [](double f, double fs) { return lowShelf(f, 200, 6, fs); }},
        {"LowShelfMinus12At80",
         {{LowShelfFreq, freqValue(80)}, {LowShelfGain, bandGainValue(-12)}},
         80,
         [](double f, double fs) { return lowShelf(f, 80, -12, fs); }},
        {"Peak1Plus12At1kQ2",
         {{Peak1Freq, freqValue(1000)}, {Peak1Gain, bandGainValue(12)}, {Peak1Q, qValue(2)}},
         1000,
         [](double f, double fs) { return peaking(f, 1000, 12, 2, fs); }},
        {"Peak2Minus8At120Q07",
         {{Peak2Freq, freqValue(120)}, {Peak2Gain, bandGainValue(-8)}, {Peak2Q, qValue(0.7)}},
         120,
         [](double f, double fs) { return peaking(f, 120, -8, 0.7, fs); }},
        {"Peak3Plus5At12kQ4",
         {{Peak3Freq, freqValue(12000)}, {Peak3Gain, bandGainValue(5)}, {Peak3Q, qValue(4)}},
         12000,
         [](double f, double fs) { return peaking(f, 12000, 5, 4, fs); }},
        {"HighShelfMinus9At6k",
         {{HighShelfFreq, freqValue(6000)}, {HighShelfGain, bandGainValue(-9)}},
         6000,
         [](double f, double fs) { return highShelf(f, 6000, -9, fs); }},
        {"HighShelfPlus6At16k",
         {{HighShelfFreq, freqValue(16000)}, {HighShelfGain, bandGainValue(6)}},
         16000,
         [](double f, double fs) { return highShelf(f, 16000, 6, fs); }},
        {"OutputMinus6", {{OutputGain, outputGainValue(-6)}}, 1000, [](double, double) { return gain(-6); }},
        {"SwitchedOffBandsAreNeutral",
         {{Peak1Gain, bandGainValue(12)}, {Peak1On, 0}, {LowShelfGain, bandGainValue(-9)}, {LowShelfOn, 0},
          {LowCutFreq, freqValue(2000)}, {LowCutOn, 0}},
         1000,
         [](double, double) { return 1.0; }},
        {"AllTogether",
         {{LowCutOn, 1}, {LowCutFreq, freqValue(400)}, {LowCutSlope, slopeValue(24)},
          {HighCutOn, 1}, {HighCutFreq, freqValue(3400)}, {HighCutSlope, slopeValue(36)},
          {Peak2Freq, freqValue(1500)}, {Peak2Gain, bandGainValue(4)}, {Peak2Q, qValue(1)},
          {HighShelfFreq, freqValue(8000)}, {HighShelfGain, bandGainValue(3)},
          {OutputGain, outputGainValue(3)}},
         1500,
         [](double f, double fs) {
             // The bands run in series, so their magnitudes multiply.
             return highPass(f, 400, 4, fs) * lowPass(f, 3400, 6, fs) * peaking(f, 1500, 4, 1, fs)
                    * highShelf(f, 8000, 3, fs) * gain(3);
         }},
    };
    return cases;
}

std::vector<double> frequenciesFor(double corner, double sampleRate)
{
    std::vector<double> grid = {31.5, 63, 100, 160, 250, 500, 1000, 1500, 2500, 4000, 6300, 10000, 16000, 20000};
    // Adds the corner and the points half an octave to either side, where a wrong frequency, gain
    // or Q shows most.
    for (double f : {corner / 1.41421356, corner, corner * 1.41421356}) grid.push_back(f);
    // Frequencies at or above the held corner limit are dropped. At 15000 Hz the limit is 6750 Hz,
    // so 10000 and up go, and so do all three points around a 20000 Hz corner; the rest of the
    // grid still tests that case.
    std::vector<double> kept;
    for (double f : grid)
        if (f < kHighestCorner * sampleRate) kept.push_back(f);
    return kept;
}

// The parameter is an index into responseCases() and a sample rate.
class EqualiserResponseTest : public testing::TestWithParam<std::tuple<std::size_t, double>>
{
};

TEST_P(EqualiserResponseTest, MatchesTheAnalyticResponse)
{
    const ResponseCase& c = responseCases()[std::get<0>(GetParam())];
    const double fs = std::get<1>(GetParam());
    TestHost host(HostKind::Answering, fs);
    for (const auto& [index, value] : c.settings) host.setParameter(index, value);
    host.prepare(fs); // resume: start settled, from silence

    // The output for a single impulse is the impulse response, whose spectrum is the filter's
    // response, so one run serves all the frequencies.
    std::vector<float> left = impulse(kResponseLength), right = impulse(kResponseLength);
    host.process(left, right);
    // Stops the test on a mismatch, because only the left channel is measured from here on.
    ASSERT_EQ(left, right) << "both channels run the same filters";

    for (double f : frequenciesFor(c.corner, fs)) {
        const double expectedDb = toDb(c.expected(f, fs));
        // Very deep values are not compared closely. The extra 1 dB in that branch keeps the two
        // branches compatible: an expected -60.01 dB may measure as -59.99 dB and still pass.
        const double measuredDb = toDb(magnitudeAt(left, f, fs));
        if (expectedDb < kDeepStopDb)
            EXPECT_LT(measuredDb, kDeepStopDb + 1.0) << "at " << f << " Hz";
        else
            EXPECT_NEAR(measuredDb, expectedDb, kToleranceDb) << "at " << f << " Hz";
    }
}

// The response the editor draws is the one the audio has, for every band
// type and rate: it is designed from the same settings by the same code.
TEST_P(EqualiserResponseTest, TheEditorsCurveIsTheMeasuredResponse)
{
    const ResponseCase& c = responseCases()[std::get<0>(GetParam())];
    const double fs = std::get<1>(GetParam());
    TestHost host(HostKind::Answering, fs);
    for (const auto& [index, value] : c.settings) host.setParameter(index, value);
    host.prepare(fs);
    std::vector<float> left = impulse(kResponseLength), right = impulse(kResponseLength);
    host.process(left, right);

    tarvine::ParameterValues values{};
    // Taken from the host and not from the case's settings, so the curve also gets the parameters
    // that the case leaves alone.
    for (int i = 0; i < ParamCount; ++i) values[i] = host.getParameter(i);
    const tarvine::EqualiserResponse shown(values, fs);
    for (double f : frequenciesFor(c.corner, fs)) {
        // Here the measurement is the reference, so it, and not the analytic value, decides
        // whether the point counts as deep.
        const double measuredDb = toDb(magnitudeAt(left, f, fs));
        if (measuredDb < kDeepStopDb)
            EXPECT_LT(shown.decibelsAt(f), kDeepStopDb + 1.0) << "at " << f << " Hz";
        else
            EXPECT_NEAR(shown.decibelsAt(f), measuredDb, kToleranceDb) << "at " << f << " Hz";
    }
}

// Gives names such as LowCut12At100_44100. The rate is cut to a whole number, so two rates
// differing only in their fraction would produce the same name.
std::string caseName(const testing::TestParamInfo<std::tuple<std::size_t, double>>& info)
{
    return std::string(responseCases()[std::get<0>(info.param)].name) + "_"
           + std::to_string(static_cast<int>(std::get<1>(info.param)));
}

// The range excludes its end, so each case is paired with each of the five rates. The lowest rate
// forces high corners down to the limit.
INSTANTIATE_TEST_SUITE_P(EqualiserBandTypes, EqualiserResponseTest,
                         testing::Combine(testing::Range<std::size_t>(0, responseCases().size()),
                                          testing::Values(15000.0, 44100.0, 96000.0, 192000.0, 200000.0)),
                         caseName);

} // namespace
} // namespace eqtest
