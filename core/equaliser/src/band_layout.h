// Which parameters make up each band, and the band settings that a set of
// parameter values stands for. The audio path and everything that shows the
// equaliser's response read the bands through this one mapping.
#pragma once

#include "band.h"
#include "parameter_table.h"

namespace tarvine {

constexpr int kBandCount = 7;
constexpr int kNoBand = -1;

BandKind bandKind(int band);

// The band a parameter belongs to, or kNoBand (the output gain).
int bandOfParameter(int parameter);

BandSettings bandSettings(int band, const ParameterValues& values);

} // namespace tarvine
