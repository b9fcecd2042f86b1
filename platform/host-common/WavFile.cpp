/*
 * Moves audio between files and the one-vector-per-channel form of Audio, turning libsndfile's
 * interleaved frames into separate channels and back. Both directions pass through one buffer that
 * holds the whole file, so the read path checks the header's sizes before it allocates. A failure
 * returns false with the reason in *error, and a failed read leaves *audio untouched.
 */
#include "WavFile.h"

#include "HostLimits.h"

#include <sndfile.h>

namespace tolvarhost {

bool readWav(const std::string& path, Audio* audio, std::string* error)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    // The open gave no handle, so the reason is asked for with a null one, which libsndfile
    // answers with its last open error.
    if (file == nullptr)
    {
        *error = "cannot read the audio file " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    if (info.channels < 1 || info.frames < 0)
    {
        sf_close(file);
        *error = path + " holds no audio channels";
        return false;
    }
    // The frame count is known not to be negative here, so the unsigned cast keeps its value. The
    // limits also bound the product that sizes the buffer below.
    if (info.channels > kMaxWavChannels || static_cast<std::uint64_t>(info.frames) > kMaxRenderFrames)
    {
        sf_close(file);
        *error = path + " holds " + std::to_string(info.frames) + " frames of " + std::to_string(info.channels) +
                 " channel(s), more than the host holds (" + std::to_string(kMaxRenderFrames) + " frames of up to " +
                 std::to_string(kMaxWavChannels) + " channels)";
        return false;
    }
    std::vector<float> interleaved(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t got = sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    audio->sampleRate = info.samplerate;
    // Sized by the frames actually read, so a file shorter than its header says gives shorter
    // audio, not trailing silence.
    audio->channels.assign(static_cast<std::size_t>(info.channels), std::vector<float>(static_cast<std::size_t>(got)));
    // Interleaved order is frame by frame: in stereo, channel 1 of frame 3 comes from index 3 * 2
    // + 1 = 7.
    for (sf_count_t frame = 0; frame < got; ++frame)
        for (int c = 0; c < info.channels; ++c)
            audio->channels[static_cast<std::size_t>(c)][static_cast<std::size_t>(frame)] =
                interleaved[static_cast<std::size_t>(frame) * static_cast<std::size_t>(info.channels) + static_cast<std::size_t>(c)];
    return true;
}

bool writeWav(const std::string& path, const Audio& audio, std::string* error)
{
    SF_INFO info{};
    info.samplerate = audio.sampleRate;
    info.channels = static_cast<int>(audio.channels.size());
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
    {
        *error = "cannot write the audio file " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    // The length is that of the first channel; the others must be at least as long, since the loop
    // reads them up to the same frame.
    const std::size_t frames = audio.frames();
    std::vector<float> interleaved(frames * audio.channels.size());
    for (std::size_t frame = 0; frame < frames; ++frame)
        for (std::size_t c = 0; c < audio.channels.size(); ++c)
            interleaved[frame * audio.channels.size() + c] = audio.channels[c][frame];
    const sf_count_t written = sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(frames));
    sf_close(file);
    if (written != static_cast<sf_count_t>(frames))
    {
        *error = "could not write all of " + path;
        return false;
    }
    return true;
}

} // namespace tolvarhost
