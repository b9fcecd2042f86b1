// What the RTAS fuzz targets share: one process of the module (the
// equaliser behind it) opened by the stand-in DAE host, and a chunk record
// made of the input as a host hands it over after reading it from a
// session: the input's bytes are the record, header and all, and its size
// field is believed only up to the length the host really holds.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "DAEHost.h"
#include "windows.h"

namespace rtasfuzz {

constexpr int32_t kStereoType = 1;
constexpr int32_t kFrames = 128;
constexpr int32_t kNameLength = 31;

struct OpenProcess {
    DAEHost host;
    std::unique_ptr<DAEHostProcess> process;

    OpenProcess()
    {
        SetDllDirectoryA(TOLVAR_CORE_DIR);
        // The module loads and frees DAE.DLL to ask for the quantum; a
        // library the fuzzer counts coverage in must stay mapped, so it is
        // held here for the fuzzer's life.
        if (LoadLibraryA("DAE.DLL") == nullptr)
            std::abort();
        if (host.Open(TOLVAR_RTAS_MODULE) != kDAENoError)
            std::abort();
        process = host.CreateProcess(kStereoType);
        if (!process)
            std::abort();
    }
};

inline OpenProcess& Process()
{
    static OpenProcess* const open = new OpenProcess();
    return *open;
}

inline std::vector<unsigned char> RecordOf(const uint8_t* data, size_t size)
{
    std::vector<unsigned char> record(data, data + size);
    record.resize(std::max(record.size(), sizeof(SFicPlugInChunk)), 0);
    int32_t claimed = 0;
    std::memcpy(&claimed, record.data(), sizeof claimed);
    const int32_t held = static_cast<int32_t>(std::min<size_t>(record.size(), INT32_MAX));
    if (claimed > held)
        std::memcpy(record.data(), &held, sizeof held);
    return record;
}

// The state seen from every side after a restore: both chunks saved, every
// control's text, and a render that stays finite.
inline void Exercise(DAEHostProcess& process)
{
    process.GetChunk(DAEFourCC("All "));
    process.GetChunk(kDAEControlsChunkID);
    for (int32_t number = 1; number <= process.NumControls(); ++number)
        process.ValueText(number, kNameLength, process.ControlValue(number));
    static float left[kFrames], right[kFrames], outLeft[kFrames], outRight[kFrames];
    for (int32_t n = 0; n < kFrames; ++n)
        left[n] = right[n] = n == 0 ? 1.0f : 0.0f;
    process.Render({left, right}, {outLeft, outRight}, kFrames);
    for (int32_t n = 0; n < kFrames; ++n)
        if (!std::isfinite(outLeft[n]) || !std::isfinite(outRight[n]))
            std::abort();
}

} // namespace rtasfuzz
