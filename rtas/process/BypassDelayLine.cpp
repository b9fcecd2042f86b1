#include "BypassDelayLine.h"

#include <algorithm>
#include "FrameCopy.h"
#include "ProcessLimits.h"

namespace {

// A run of frames from position at on, continued at the ring's start where
// it passes the end: at most two contiguous pieces.
struct RingPieces {
    std::int32_t first; // frames up to the ring's end
    std::int32_t rest;  // frames from the ring's start
};

RingPieces PiecesFrom(std::uint16_t at, std::int32_t frames)
{
    const std::int32_t first = std::min(frames, rtas::kCoreBufferFrames - at);
    return {first, frames - first};
}

void CopyIntoRing(float* ring, std::uint16_t at, const float* source, std::int32_t frames)
{
    const RingPieces pieces = PiecesFrom(at, frames);
    rtas::CopyFrames(ring + at, source, pieces.first);
    rtas::CopyFrames(ring, source + pieces.first, pieces.rest);
}

void CopyOutOfRing(const float* ring, std::uint16_t at, float* destination, std::int32_t frames)
{
    const RingPieces pieces = PiecesFrom(at, frames);
    rtas::CopyFrames(destination, ring + at, pieces.first);
    rtas::CopyFrames(destination + pieces.first, ring, pieces.rest);
}

} // namespace

void BypassDelayLine::Write(const float* input1, const float* input2, std::int32_t frames)
{
    CopyIntoRing(left.get(), writeIndex, input1, frames);
    CopyIntoRing(right.get(), writeIndex, input2, frames);
}

void BypassDelayLine::Read(float* output1, float* output2, std::int32_t frames) const
{
    CopyOutOfRing(left.get(), readIndex, output1, frames);
    CopyOutOfRing(right.get(), readIndex, output2, frames);
}

void BypassDelayLine::Advance(std::int32_t frames)
{
    writeIndex = static_cast<std::uint16_t>(writeIndex + frames);
    readIndex = static_cast<std::uint16_t>(readIndex + frames);
}
