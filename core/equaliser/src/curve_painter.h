// Paints the response plot: the grid of frequencies and levels with the
// 0 dB line, the equaliser's magnitude response from 20 Hz to 20 kHz, and a
// marker on the curve for each band that is on.
#pragma once

#include "gdi_tools.h"
#include "parameter_table.h"

#include <windows.h>

namespace tarvine {

void paintResponse(HDC dc, const ParameterValues& values, double sampleRate, const PaintFonts& fonts);

} // namespace tarvine
