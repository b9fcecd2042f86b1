// The command-line host's state file reader and the module's chunks "All "
// and "elck" behind it: whatever the file's bytes, the chunks it holds go
// into an instance of the module (the equaliser behind it), which then
// saves, shows its parameter texts and renders a block that stays finite.
#include "AaxSession.h"
#include "StateFile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::int32_t kFrames = 128;

tolvarhost::AaxSession* openSession()
{
    auto* session = new tolvarhost::AaxSession();
    std::string error;
    if (!session->open(TOLVAR_AAX_BUNDLE, &error) ||
        !session->createInstance(session->componentWithChannels(2), 48000.0, &error))
        std::abort();
    return session;
}

void render(aaxhost::HostedInstance& instance)
{
    static float left[kFrames], right[kFrames];
    for (int n = 0; n < kFrames; ++n)
        left[n] = right[n] = n == 0 ? 1.0f : 0.0f;
    float* channels[2] = {left, right};
    instance.process(channels, channels, kFrames);
    for (int n = 0; n < kFrames; ++n)
        if (!std::isfinite(left[n]) || !std::isfinite(right[n]))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static tolvarhost::AaxSession* const session = openSession();
    aaxhost::HostedInstance& instance = session->instance();
    std::vector<tolvarhost::SavedChunk> chunks;
    std::string error;
    if (!tolvarhost::parseStateFile(std::vector<std::uint8_t>(data, data + size), "input", &chunks, &error))
        return 0;
    for (const tolvarhost::SavedChunk& chunk : chunks)
        instance.loadChunk(chunk.id, chunk.data);
    for (AAX_CTypeID id : instance.chunkIDs())
    {
        std::vector<std::uint8_t> saved;
        instance.saveChunk(id, &saved);
    }
    for (std::int32_t i = 0; i < instance.parameterCount(); ++i)
    {
        std::string text;
        instance.valueString(instance.parameterID(i), 0, &text);
    }
    render(instance);
    session->library().runPendingMessages(0);
    return 0;
}
