// One module bundle loaded and registered, and one instance of its effect
// in the chosen configuration, set up as the command line asks.
#pragma once

#include "Arguments.h"
#include "RenderSummary.h"
#include "StateFile.h"
#include "aax_host/HostedInstance.h"
#include "aax_host/ModuleLibrary.h"
#include "aax_host/RecordingCollection.h"

#include <memory>
#include <string>

namespace tolvarhost {

constexpr double kDefaultSampleRate = 48000.0;

std::string fourCCText(std::uint32_t code);

class AaxSession
{
public:
    // Loads and registers the bundle; false with error set on failure.
    bool open(const std::string& bundlePath, std::string* error);
    const aaxhost::RecordingCollection& collection() const { return collection_; }
    aaxhost::ModuleLibrary& library() { return library_; }

    // The component with the given channel count; -1 when none has it.
    int componentWithChannels(int channels) const;
    bool createInstance(int component, double sampleRate, std::string* error);
    aaxhost::HostedInstance& instance() { return *instance_; }

    // Runs the module's main-thread messages for the given time.
    void pump(int milliseconds);

    // --state FILE, then every --set ID=VALUE, then --bypass.
    bool applyOptions(const Arguments& arguments, std::string* error);
    bool loadState(const std::string& path, std::string* error);
    bool saveState(const std::string& path, std::string* error);
    // The core state block alone (the data of chunk "All "), the bytes that
    // the RTAS module's "Complete State" carries too.
    bool loadCoreState(const std::string& path, std::string* error);
    bool saveCoreState(const std::string& path, std::string* error);
    // ID=VALUE with VALUE a normalized value from 0 to 1, or a text as the
    // parameter shows it ("+3dB"), read by the parameter's display.
    bool setParameter(const std::string& assignment, std::string* error);
    // Every parameter's name and value text, in the module's order.
    std::vector<ParameterText> parameterTexts() const;

private:
    // The processor passes host values to its core only after its first
    // refresh from the core, which a new instance schedules for itself: a
    // host's fader moved right after insertion waits as long.
    void settle();

    aaxhost::ModuleLibrary library_;
    aaxhost::RecordingCollection collection_;
    std::unique_ptr<aaxhost::HostedInstance> instance_;
    bool settled_ = false;
};

} // namespace tolvarhost
