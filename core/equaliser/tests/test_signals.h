// Test signals and their measurement.
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

namespace eqtest {

constexpr double kPi = 3.14159265358979323846;

inline std::vector<float> impulse(std::size_t frames)
{
    std::vector<float> x(frames, 0.0f);
    x[0] = 1.0f;
    return x;
}

// Uniform noise in [-amplitude, amplitude) from a fixed seed.
inline std::vector<float> noise(std::size_t frames, float amplitude, std::uint32_t seed = 12345)
{
    std::vector<float> x(frames);
    for (float& v : x) {
        seed = seed * 1664525u + 1013904223u;
        v = amplitude * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
    }
    return x;
}

inline std::vector<float> sine(std::size_t frames, double frequency, double sampleRate, float amplitude,
                               double phase = 0.0)
{
    std::vector<float> x(frames);
    for (std::size_t i = 0; i < frames; ++i)
        x[i] = amplitude
               * static_cast<float>(std::sin(2.0 * kPi * frequency * static_cast<double>(i) / sampleRate + phase));
    return x;
}

// |H(f)| of an impulse response, by its discrete-time Fourier transform.
inline double magnitudeAt(const std::vector<float>& response, double frequency, double sampleRate)
{
    const std::complex<double> step = std::polar(1.0, -2.0 * kPi * frequency / sampleRate);
    std::complex<double> rotor(1.0, 0.0), sum(0.0, 0.0);
    for (std::size_t n = 0; n < response.size(); ++n) {
        sum += static_cast<double>(response[n]) * rotor;
        rotor *= step;
        if ((n & 1023) == 1023) rotor /= std::abs(rotor); // keep the rotor on the unit circle
    }
    return std::abs(sum);
}

inline double toDb(double magnitude)
{
    return 20.0 * std::log10(magnitude);
}

} // namespace eqtest
