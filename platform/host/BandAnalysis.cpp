/*
 * Measures how a signal's power is spread over octave bands. Each channel is cut into
 * half-overlapping windowed frames, each frame is transformed, and the bin powers are averaged
 * over the frames of all channels. The bins inside each band are then summed and turned into
 * decibels.
 */
#include "BandAnalysis.h"

#include <cmath>
#include <complex>

namespace tolvarhost {

namespace {

constexpr std::size_t kFrame = 8192;
constexpr std::size_t kHop = kFrame / 2;
constexpr double kPi = 3.14159265358979323846;
constexpr double kFloorDb = -200.0;
constexpr double kCentres[] = {31.5, 63.0, 125.0, 250.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0, 16000.0};

// In-place iterative radix-2 transform; size a power of two.
void transform(std::vector<std::complex<double>>& data)
{
    const std::size_t n = data.size();
    for (std::size_t i = 1, j = 0; i < n; ++i)
    {
        // j counts in bit-reversed order by carrying from the top bit downwards: for n = 8 it runs
        // 0, 4, 2, 6, 1, 5, 3, 7. Swapping only when i < j exchanges each pair once; a second swap
        // would undo the first.
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(data[i], data[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1)
    {
        const std::complex<double> step = std::polar(1.0, -2.0 * kPi / static_cast<double>(length));
        for (std::size_t start = 0; start < n; start += length)
        {
            std::complex<double> w(1.0, 0.0);
            for (std::size_t k = 0; k < length / 2; ++k)
            {
                const std::complex<double> even = data[start + k];
                const std::complex<double> odd = data[start + k + length / 2] * w;
                data[start + k] = even + odd;
                data[start + k + length / 2] = even - odd;
                w *= step;
            }
        }
    }
}

// Power per bin, averaged over Hann-windowed frames and over the channels.
std::vector<double> averagePower(const Audio& audio)
{
    // Real input gives a mirrored spectrum, so the bins up to half the frame, both ends included,
    // are enough.
    std::vector<double> power(kFrame / 2 + 1, 0.0);
    std::vector<double> window(kFrame);
    for (std::size_t i = 0; i < kFrame; ++i)
        window[i] = 0.5 - 0.5 * std::cos(2.0 * kPi * static_cast<double>(i) / static_cast<double>(kFrame));
    std::size_t frames = 0;
    std::vector<std::complex<double>> data(kFrame);
    for (const std::vector<float>& channel : audio.channels)
    {
        // A signal shorter than a frame is taken once, padded with zeros.
        const std::size_t last = channel.size() > kFrame ? channel.size() - kFrame : 0;
        // For 20000 samples last is 11808, so frames start at 0, 4096 and 8192. An empty channel
        // must be skipped here, since last is 0 for it too and a silent frame would lower the
        // average.
        for (std::size_t start = 0; start <= last && !channel.empty(); start += kHop)
        {
            for (std::size_t i = 0; i < kFrame; ++i)
                data[i] = start + i < channel.size() ? channel[start + i] * window[i] : 0.0;
            transform(data);
            for (std::size_t bin = 0; bin < power.size(); ++bin)
                power[bin] += std::norm(data[bin]);
            ++frames;
        }
    }
    if (frames > 0)
        for (double& p : power)
            p /= static_cast<double>(frames);
    return power;
}

} // namespace

std::vector<BandLevel> octaveBandLevels(const Audio& audio)
{
    const std::vector<double> power = averagePower(audio);
    // At 48000 Hz a bin is about 5.86 Hz wide, so the 31.5 Hz band, about 22.3 to 44.5 Hz, takes
    // bins 4 to 7.
    const double binWidth = static_cast<double>(audio.sampleRate) / static_cast<double>(kFrame);
    // Full scale: a full-scale sine's power in one Hann-windowed frame.
    const double fullScale = std::pow(static_cast<double>(kFrame) / 4.0, 2.0) * 2.0;
    std::vector<BandLevel> levels;
    for (double centre : kCentres)
    {
        const double low = centre / std::sqrt(2.0);
        const double high = centre * std::sqrt(2.0);
        // The centres ascend, so the first band that reaches half the rate ends the list. The
        // 16000 Hz band ends near 22627 Hz: it is kept at 48000 Hz and left out at 44100 Hz.
        if (high >= audio.sampleRate / 2.0)
            break;
        double sum = 0.0;
        for (std::size_t bin = 1; bin < power.size(); ++bin)
        {
            const double frequency = static_cast<double>(bin) * binWidth;
            if (frequency >= low && frequency < high)
                sum += power[bin];
        }
        // The logarithm of zero is minus infinity, so a band without any power gets the floor
        // value.
        levels.push_back(BandLevel{centre, sum > 0.0 ? 10.0 * std::log10(sum / fullScale) : kFloorDb});
    }
    return levels;
}

} // namespace tolvarhost
