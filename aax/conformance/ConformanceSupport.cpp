#include "ConformanceSupport.h"

#include "ConformanceChecks.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace aaxconformance {

// A failure in either step leaves ok_ false and is recorded as a test failure here;
// createdInstance then answers null without a second message.
LoadedBundle::LoadedBundle()
{
    std::string error;
    if (!library_.load(TOLVAR_AAX_BUNDLE, &error))
    {
        ADD_FAILURE() << error;
        return;
    }
    // The collection is filled by registerEffects, so it is inspected only after that call has
    // succeeded. A module that registers successfully but adds no effect counts as not loaded.
    ok_ = library_.registerEffects(collection_) == AAX_SUCCESS && !collection_.effects().empty();
    EXPECT_TRUE(ok_) << "the module did not register its effect";
}

// A host runs its message loop all the time: a new instance takes host
// changes once its first refresh from the core has told the host every value.
bool LoadedBundle::awaitFirstRefresh(aaxhost::HostedInstance& instance)
{
    // The master bypass is not in this count: with n other parameters the wait ends at n posted
    // values, and with none it ends at once.
    const std::size_t values = coreParameterIDs(instance).size();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRefreshLimitMilliseconds);
    // The deadline is checked between slices, so the wait can run past 5000 ms by about the length
    // of one slice.
    while (instance.context().postedValues().size() < values)
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        // When pumping does not succeed, the thread sleeps 10 ms itself; otherwise the loop would
        // spin at full speed until the deadline.
        if (library_.runPendingMessages(kPumpSliceMilliseconds) != AAX_SUCCESS)
            std::this_thread::sleep_for(std::chrono::milliseconds(kPumpSliceMilliseconds));
    }
    return true;
}

// A missed refresh is recorded as a failure, but the instance is still returned, so a caller's
// null check does not stop the test in that case.
std::unique_ptr<aaxhost::HostedInstance> LoadedBundle::instance(int channels, double sampleRate)
{
    auto made = createdInstance(channels, sampleRate);
    if (made)
    {
        EXPECT_TRUE(awaitFirstRefresh(*made)) << "no first refresh from the core";
    }
    return made;
}

std::unique_ptr<aaxhost::HostedInstance> LoadedBundle::createdInstance(int channels, double sampleRate)
{
    if (!ok_)
        return nullptr;
    // ok_ implies at least one registered effect, which is what lets front() be used unchecked.
    const auto& effect = *collection_.effects().front().descriptor;
    // The first component whose input stem has the wanted channel count is taken; the output stem
    // is not compared.
    for (const auto& component : effect.components())
        if (AAX_StemFormatChannelCount(static_cast<std::uint32_t>(component->property(
                AAX_eProperty_InputStemFormat, 0))) == channels)
        {
            auto made = std::make_unique<aaxhost::HostedInstance>(library_, effect, *component,
                                                                  static_cast<AAX_CSampleRate>(sampleRate));
            const AAX_Result created = made->create();
            EXPECT_EQ(created, AAX_SUCCESS);
            // The conditional operator stops the implicit move of a returned local, and a
            // unique_ptr cannot be copied, so the move is written out. After a failed create the
            // instance is destroyed here.
            return created == AAX_SUCCESS ? std::move(made) : nullptr;
        }
    ADD_FAILURE() << "no " << channels << "-channel configuration";
    return nullptr;
}

Channels render(aaxhost::HostedInstance& instance, const Channels& input, int block,
                const std::function<void(std::size_t)>& beforeBlock)
{
    // Needs at least one channel, and the other channels at least as long as the first, whose
    // length sets the frame count.
    Channels output(input.size(), std::vector<float>(input.front().size()));
    std::vector<float*> in(input.size()), out(input.size());
    const std::size_t frames = input.front().size();
    // A block of 0 would never advance. The last block is cut to what is left: 1000 frames in
    // blocks of 256 go as 256, 256, 256 and 232.
    for (std::size_t first = 0; first < frames; first += static_cast<std::size_t>(block))
    {
        const std::size_t count = std::min(static_cast<std::size_t>(block), frames - first);
        for (std::size_t c = 0; c < input.size(); ++c)
        {
            // The process call takes pointers to non-const samples, hence the cast; input and
            // output stay separate buffers.
            in[c] = const_cast<float*>(input[c].data()) + first;
            out[c] = output[c].data() + first;
        }
        if (beforeBlock)
            beforeBlock(first);
        instance.process(in.data(), out.data(), static_cast<std::int32_t>(count));
    }
    return output;
}

Channels inputFor(int channels, std::size_t frames)
{
    Channels input;
    for (int c = 0; c < channels; ++c)
        input.push_back(tolvartesting::validatorInput(frames, 7u + static_cast<std::uint32_t>(c)));
    return input;
}

std::vector<std::string> coreParameterIDs(const aaxhost::HostedInstance& instance)
{
    std::vector<std::string> ids;
    const std::string bypass = instance.masterBypassID();
    for (std::int32_t i = 0; i < instance.parameterCount(); ++i)
        if (instance.parameterID(i) != bypass)
            ids.push_back(instance.parameterID(i));
    return ids;
}

void setAudibleBands(aaxhost::HostedInstance& instance)
{
    // Low shelf down, peak 2 up and narrow, high cut on: the equaliser's
    // parameter numbers.
    for (const auto& [id, value] : std::vector<std::pair<const char*, double>>{
             {"4", 0.2}, {"11", 0.95}, {"12", 0.9}, {"23", 1.0}, {"2", 1.0}})
        EXPECT_EQ(instance.setValue(id, value), AAX_SUCCESS) << id;
}

std::string badSampleIn(const Channels& output)
{
    // Channels are searched one after the other, so a bad sample 900 in channel 0 is reported
    // ahead of a bad sample 3 in channel 1.
    for (std::size_t c = 0; c < output.size(); ++c)
    {
        const long bad = tolvartesting::firstBadSample(output[c]);
        if (bad >= 0)
            return "channel " + std::to_string(c) + " sample " + std::to_string(bad) + " is " +
                   std::to_string(output[c][static_cast<std::size_t>(bad)]);
    }
    return {};
}

} // namespace aaxconformance
