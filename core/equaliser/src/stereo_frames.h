// The way in and out of the filters: the host's two float channels become
// stereo frames of doubles and back again. Every output sample below
// kSilence in magnitude is written as 0, so that a dying signal ends in true
// zeros instead of a tail of subnormal numbers.
#pragma once

#include "stereo_sections.h"

namespace tarvine {

constexpr double kSilence = 1e-30;

// Samples [0, n) of both channels into frames x[0, n).
void loadFrames(const float* left, const float* right, StereoFrame* x, int n);

// Frames x[0, n), multiplied by the gain, into samples [0, n) of both
// channels; with one buffer for both, it ends up holding the right channel.
void storeFrames(const StereoFrame* x, int n, double gain, float* left, float* right);

// The same with a gain that moves in a straight line from `from` to `to`
// over a sub-block: x[0, n) are its frames [offset, offset + n), and frame i
// of the sub-block has gain from + (to - from) (i + 1) / subBlock.
void storeFramesGliding(const StereoFrame* x, int offset, int n, double from, double to, int subBlock, float* left,
                        float* right);

// What storeFrames of loadFrames with gain 1 gives, without the way through
// doubles.
void passFrames(const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n);

} // namespace tarvine
