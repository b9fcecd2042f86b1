/*
 * Answers a module's transport queries from the plain state struct, which the host side changes
 * directly. Each getter checks its pointer first and writes nothing when it fails.
 */
#include "aax_host/HostTransport.h"

namespace aaxhost {

AAX_Result HostTransport::GetCurrentTempo(double* bpm) const
{
    if (bpm == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // Tested after the pointer, so null gives AAX_ERROR_NULL_OBJECT even with the tempo switched
    // off.
    if (!state.answersTempo)
        return AAX_ERROR_UNIMPLEMENTED;
    *bpm = state.tempo;
    return AAX_SUCCESS;
}

AAX_Result HostTransport::GetCurrentTickPosition(std::int64_t* ticks) const
{
    if (ticks == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *ticks = state.ticks;
    return AAX_SUCCESS;
}

AAX_Result HostTransport::IsTransportPlaying(bool* playing) const
{
    if (playing == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *playing = state.playing;
    return AAX_SUCCESS;
}

AAX_Result HostTransport::GetCurrentNativeSampleLocation(std::int64_t* sampleLocation) const
{
    if (sampleLocation == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *sampleLocation = state.sampleLocation;
    return AAX_SUCCESS;
}

} // namespace aaxhost
