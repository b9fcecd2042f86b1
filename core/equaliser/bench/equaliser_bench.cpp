// The equaliser's processReplacing, the library loaded as the modules load
// it, stereo, out of place. In the x86-64 tree its reference is JUCE's
// dsp::IIR cascade of the same bands (the sections designBand gives for every
// enabled band, in float, one cascade per channel); the i386 tree has no
// JUCE, and its reference is the x86-64 build of the same sources, which
// scripts/bench.sh runs in turn with it.
#include "BenchHarness.h"
#include "bench_settings.h"
#include "test_host.h"

#if TOLVAR_BENCH_WITH_JUCE
#include <band_layout.h>
#include <juce_dsp/juce_dsp.h>
#endif

#include <vector>

namespace {

using namespace tolvarbench;

struct Equaliser
{
    AEffect* effect;
    StereoBuffers& buffers;
    int frames;
    void operator()() { effect->processReplacing(effect, buffers.in, buffers.out, frames); }
};

#if TOLVAR_BENCH_WITH_JUCE
using JuceFilter = juce::dsp::IIR::Filter<float>;

std::vector<tarvine::BiquadCoefficients> sectionsOf(const char* setting)
{
    std::vector<tarvine::BiquadCoefficients> all;
    for (int b = 0; b < tarvine::kBandCount; ++b) {
        const tarvine::BandSettings s = tarvine::bandSettings(b, settingValues(setting));
        if (!s.enabled) continue;
        tarvine::BiquadCoefficients sections[tarvine::kMaxSections];
        const int count = tarvine::designBand(tarvine::bandKind(b), s, kSampleRate, sections);
        all.insert(all.end(), sections, sections + count);
    }
    return all;
}

class JuceCascade
{
public:
    JuceCascade(const char* setting, StereoBuffers& buffers, int frames)
        : buffers_(buffers), frames_(static_cast<std::size_t>(frames))
    {
        for (const tarvine::BiquadCoefficients& c : sectionsOf(setting))
            for (auto& channel : filters_)
                channel.emplace_back(new juce::dsp::IIR::Coefficients<float>(
                    static_cast<float>(c.b0), static_cast<float>(c.b1), static_cast<float>(c.b2), 1.0f,
                    static_cast<float>(c.a1), static_cast<float>(c.a2)));
    }

    // The first section reads the input buffer, the others work in place.
    void operator()()
    {
        for (int c = 0; c < 2; ++c) {
            const float* in = buffers_.in[c];
            float* out = buffers_.out[c];
            if (filters_[c].empty()) {
                std::copy(in, in + frames_, out);
                continue;
            }
            juce::dsp::AudioBlock<const float> input(&in, 1, frames_);
            juce::dsp::AudioBlock<float> output(&out, 1, frames_);
            filters_[c].front().process(juce::dsp::ProcessContextNonReplacing<float>(input, output));
            const juce::dsp::ProcessContextReplacing<float> inPlace(output);
            for (std::size_t k = 1; k < filters_[c].size(); ++k) filters_[c][k].process(inPlace);
        }
        keep(buffers_.out[0]);
        keep(buffers_.out[1]);
    }

private:
    StereoBuffers& buffers_;
    std::size_t frames_;
    std::vector<JuceFilter> filters_[2];
};
#endif

} // namespace

int main(int argc, char** argv)
{
    const Options options = parseOptions(argc, argv);
    eqtest::TestHost host(eqtest::HostKind::Answering, kSampleRate, kLongestBlock);
    StereoBuffers buffers;
#if TOLVAR_BENCH_WITH_JUCE
    printHead(options, "equaliser processReplacing (path) against JUCE's dsp::IIR cascade of the same bands "
                       "(reference), stereo, x86-64",
              "path", "reference");
#else
    printAloneHead(options, "equaliser processReplacing, stereo, i386 (its reference: the x86-64 build, see "
                            "scripts/bench.sh)",
                   "path");
#endif
    forEachCase(options, host.effect(), buffers, [&](const char* setting, int frames) {
        Equaliser ours{host.effect(), buffers, frames};
#if TOLVAR_BENCH_WITH_JUCE
        JuceCascade juce(setting, buffers, frames);
        measure(options, "equaliser", setting, frames, ours, juce);
#else
        measureAlone(options, "equaliser", setting, frames, ours);
#endif
    });
    return 0;
}
