// The host's transport as an instance sees it.
#pragma once

#include "AAX.h"

#include <cstdint>

// Ticks per quarter note of the tick position.
constexpr std::int64_t kAAX_TicksPerQuarter = 960000;

class AAX_ITransport
{
public:
    virtual AAX_Result GetCurrentTempo(double* bpm) const = 0;
    virtual AAX_Result GetCurrentTickPosition(std::int64_t* ticks) const = 0;
    virtual AAX_Result IsTransportPlaying(bool* playing) const = 0;
    virtual AAX_Result GetCurrentNativeSampleLocation(std::int64_t* sampleLocation) const = 0;

protected:
    ~AAX_ITransport() = default;
};
