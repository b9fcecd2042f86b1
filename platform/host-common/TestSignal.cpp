/*
 * Generates a named test signal as one channel and copies it to every channel of the audio, so all
 * channels are identical. An unknown name returns false before audio is touched. The names in
 * testSignalNames have to match the branches of makeTestSignal.
 */
#include "TestSignal.h"

#include <cmath>
#include <cstdint>

namespace tolvarhost {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kLevel = 0.25f; // about -12 dBFS, room for boosts
constexpr double kSweepLow = 20.0;
constexpr double kSweepHigh = 20000.0;
constexpr double kSineFrequency = 1000.0;

// A small fixed-seed generator, so renders repeat exactly.
float noiseSample(std::uint32_t& state)
{
    // Relies on unsigned arithmetic wrapping at 2^32. Dividing by 2^32 and stretching gives -1 to
    // 1; a state of 0x80000000 becomes 0.
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(static_cast<double>(state) / 4294967296.0 * 2.0 - 1.0);
}

} // namespace

const char* testSignalNames()
{
    return "noise, sweep, sine, impulse";
}

bool makeTestSignal(const std::string& name, int channels, int sampleRate, std::size_t frames, Audio* audio)
{
    std::vector<float> signal(frames, 0.0f);
    if (name == "noise")
    {
        std::uint32_t state = 0x5EED1234u;
        for (float& sample : signal)
            sample = kLevel * noiseSample(state);
    }
    else if (name == "sweep")
    {
        const double duration = static_cast<double>(frames) / sampleRate;
        const double rate = std::log(kSweepHigh / kSweepLow);
        for (std::size_t i = 0; i < frames; ++i)
        {
            const double t = static_cast<double>(i) / sampleRate;
            // The phase is the integral of a frequency that rises exponentially from kSweepLow to
            // kSweepHigh, so each octave takes equal time; halfway through, the sweep is at about
            // 632 Hz.
            const double phase = 2.0 * kPi * kSweepLow * duration / rate * (std::exp(t / duration * rate) - 1.0);
            signal[i] = kLevel * static_cast<float>(std::sin(phase));
        }
    }
    else if (name == "sine")
    {
        for (std::size_t i = 0; i < frames; ++i)
            signal[i] = kLevel * static_cast<float>(std::sin(2.0 * kPi * kSineFrequency * static_cast<double>(i) / sampleRate));
    }
    else if (name == "impulse")
    {
        // With zero frames there is no first sample to set. The impulse is full scale and does not
        // use kLevel.
        if (!signal.empty())
            signal[0] = 1.0f;
    }
    else
        return false;
    audio->sampleRate = sampleRate;
    audio->channels.assign(static_cast<std::size_t>(channels), signal);
    return true;
}

} // namespace tolvarhost
