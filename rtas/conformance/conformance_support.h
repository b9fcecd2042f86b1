// The RTAS module as a plug-in validator drives it through the stand-in DAE
// host: the module opened with the equaliser behind it, processes of each
// effect type at any rate, and audio through real-time renders or offline
// passes in buffers of any size.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DAEHost.h"

namespace rtasconformance {

using Channels = std::vector<std::vector<float>>;

enum TypeIndex : int32_t { kMonoType = 0, kStereoType = 1, kAudioSuiteType = 2 };
constexpr TypeIndex kEveryType[] = {kMonoType, kStereoType, kAudioSuiteType};
constexpr OSType kStateChunk = DAEFourCC("All ");

class OpenModule {
public:
    // Opens the build tree's module; a test failure if it cannot.
    OpenModule();
    ~OpenModule();
    bool ok() const { return ok_; }
    DAEHost& host() { return host_; }
    std::unique_ptr<DAEHostProcess> process(int32_t type, int32_t sampleRate = 48000);

private:
    DAEHost host_;
    bool ok_ = false;
};

int32_t InputChannels(int32_t type);
int32_t OutputChannels(int32_t type);
Channels InputFor(int32_t type, size_t frames);

// The input through the process in buffers of `block` frames: real-time
// renders, or one offline pass for the AudioSuite type. `beforeBuffer` runs
// before each real-time render.
Channels Render(DAEHostProcess& process, int32_t type, const Channels& input, int32_t block,
                const std::function<void()>& beforeBuffer = {});

// The control value that stands for a core value from 0 to 1.
int32_t ControlValueAt(double coreValue);
void SetAudibleBands(DAEHostProcess& process);
// The first sample that is not finite and normal (or zero), as a message.
std::string BadSampleIn(const Channels& output);

} // namespace rtasconformance
