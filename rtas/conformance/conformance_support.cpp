/*
 * Opens the RTAS module for the conformance tests, makes processes of its types and renders input
 * through them, offline in one pass or buffer by buffer. The remaining helpers build the input,
 * set controls and describe the first bad output sample.
 */
#include "conformance_support.h"

#include <algorithm>
#include <cmath>

#include "ConformanceChecks.h"
#include "windows.h"

namespace rtasconformance {

OpenModule::OpenModule()
{
    // The directory must be set before the module opens, so that libraries loaded by bare name are
    // found there; the destructor restores the default search.
    SetDllDirectoryA(TOLVAR_CORE_DIR);
    ok_ = host_.Open(TOLVAR_RTAS_MODULE) == kDAENoError;
    EXPECT_TRUE(ok_) << "cannot open " << TOLVAR_RTAS_MODULE;
}

OpenModule::~OpenModule()
{
    host_.Close();
    SetDllDirectoryA(nullptr);
}

std::unique_ptr<DAEHostProcess> OpenModule::process(int32_t type, int32_t sampleRate)
{
    if (!ok_)
        return nullptr;
    host_.SetSampleRate(sampleRate);
    std::unique_ptr<DAEHostProcess> made = host_.CreateProcess(type);
    EXPECT_TRUE(made) << "no process of type " << type;
    return made;
}

int32_t InputChannels(int32_t type) { return type == kStereoType ? 2 : 1; }

int32_t OutputChannels(int32_t type) { return InputChannels(type); }

Channels InputFor(int32_t type, size_t frames)
{
    Channels input;
    for (int32_t c = 0; c < InputChannels(type); ++c)
        input.push_back(tolvartesting::validatorInput(frames, 3u + static_cast<uint32_t>(c)));
    return input;
}

// Input needs at least one channel, whose length sizes the output. The offline type takes the
// whole input in one pass and never calls beforeBuffer.
Channels Render(DAEHostProcess& process, int32_t type, const Channels& input, int32_t block,
                const std::function<void()>& beforeBuffer)
{
    Channels output(static_cast<size_t>(OutputChannels(type)), std::vector<float>(input.front().size()));
    if (type == kAudioSuiteType) {
        process.RunOfflinePass(input, output, block);
        return output;
    }
    std::vector<const float*> in(input.size());
    std::vector<float*> out(output.size());
    const size_t frames = input.front().size();
    // The last buffer may be short: 1000 frames in blocks of 512 render as 512 and 488. The block
    // must be positive, or the loop would not advance.
    for (size_t first = 0; first < frames; first += static_cast<size_t>(block)) {
        const size_t count = std::min(static_cast<size_t>(block), frames - first);
        for (size_t c = 0; c < in.size(); ++c)
            in[c] = input[c].data() + first;
        for (size_t c = 0; c < out.size(); ++c)
            out[c] = output[c].data() + first;
        if (beforeBuffer)
            beforeBuffer();
        process.Render(in, out, static_cast<int32_t>(count));
    }
    return output;
}

// Spreads 0 to 1 over the full int32 range: 0 gives -2147483648, 0.5 gives 0 and 1 gives
// 2147483647. Adding 0.5 before floor rounds to nearest for negative values too, where a bare cast
// would cut towards zero. Values outside 0 to 1 do not fit the result.
int32_t ControlValueAt(double coreValue)
{
    return static_cast<int32_t>(std::floor(4294967295.0 * coreValue - 2147483648.0 + 0.5));
}

void SetAudibleBands(DAEHostProcess& process)
{
    // Low shelf down, peak 2 up and narrow, high cut on: the equaliser's
    // parameters 4, 11, 12, 23 and 2 are controls 6, 13, 14, 25 and 4.
    for (const auto& [control, value] : std::vector<std::pair<int32_t, double>>{
             {6, 0.2}, {13, 0.95}, {14, 0.9}, {25, 1.0}, {4, 1.0}})
        EXPECT_EQ(process.SetControlValue(control, ControlValueAt(value)), kDAENoError) << control;
}

// Reports the earliest bad sample of the lowest affected channel; an empty string means none was
// found.
std::string BadSampleIn(const Channels& output)
{
    for (size_t c = 0; c < output.size(); ++c) {
        const long bad = tolvartesting::firstBadSample(output[c]);
        if (bad >= 0)
            return "channel " + std::to_string(c) + " sample " + std::to_string(bad) + " is " +
                   std::to_string(output[c][static_cast<size_t>(bad)]);
    }
    return {};
}

} // namespace rtasconformance
