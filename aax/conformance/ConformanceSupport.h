// The module as a plug-in validator drives it through the stand-in AAX host:
// the bundle with the equaliser loaded and registered, instances of either
// configuration at any rate, and audio rendered through the native process
// procedure in blocks of any size.
#pragma once

#include "aax_host/HostedInstance.h"
#include "aax_host/ModuleLibrary.h"
#include "aax_host/RecordingCollection.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace aaxconformance {

using Channels = std::vector<std::vector<float>>;

class LoadedBundle
{
public:
    // Loads and registers the build tree's bundle; a test failure if it cannot.
    LoadedBundle();
    bool ok() const { return ok_; }
    aaxhost::ModuleLibrary& library() { return library_; }
    // A created instance of the configuration with that many channels, once
    // its first refresh from the core has run, so that it takes host changes.
    std::unique_ptr<aaxhost::HostedInstance> instance(int channels, double sampleRate = 48000.0);
    // The same straight after creation, for tests that only open and render.
    std::unique_ptr<aaxhost::HostedInstance> createdInstance(int channels, double sampleRate = 48000.0);

private:
    static constexpr int kRefreshLimitMilliseconds = 5000; // a busy machine delivers ticks late
    static constexpr int kPumpSliceMilliseconds = 10;
    bool awaitFirstRefresh(aaxhost::HostedInstance& instance);

    aaxhost::ModuleLibrary library_;
    aaxhost::RecordingCollection collection_;
    bool ok_ = false;
};

// The input through the instance in blocks of `block` frames; `beforeBlock`
// runs before each block with the block's first frame.
Channels render(aaxhost::HostedInstance& instance, const Channels& input, int block,
                const std::function<void(std::size_t)>& beforeBlock = {});

// The validator's input for an instance: one signal per channel.
Channels inputFor(int channels, std::size_t frames);

// Every parameter's identifier but the master bypass, in the module's order.
std::vector<std::string> coreParameterIDs(const aaxhost::HostedInstance& instance);

// Sets some bands away from their defaults, so that the filters work.
void setAudibleBands(aaxhost::HostedInstance& instance);

// The first sample that is not finite and normal (or zero), as a message;
// empty when all are.
std::string badSampleIn(const Channels& output);

} // namespace aaxconformance
