// The transport a host shows its instances; tests and the tool set it.
#pragma once

#include "AAX_ITransport.h"

namespace aaxhost {

struct TransportState
{
    double tempo = 120.0;
    std::int64_t ticks = 0;
    bool playing = false;
    std::int64_t sampleLocation = 0;
    bool answersTempo = true; // off: GetCurrentTempo fails
};

class HostTransport : public AAX_ITransport
{
public:
    AAX_Result GetCurrentTempo(double* bpm) const override;
    AAX_Result GetCurrentTickPosition(std::int64_t* ticks) const override;
    AAX_Result IsTransportPlaying(bool* playing) const override;
    AAX_Result GetCurrentNativeSampleLocation(std::int64_t* sampleLocation) const override;

    TransportState state;
};

} // namespace aaxhost
