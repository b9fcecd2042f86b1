// Paints the whole editor into a DC: the response plot, the column headings
// and every parameter's cell, from one set of values.
#pragma once

#include "parameter_table.h"

#include <windows.h>

namespace tarvine {

void paintEditor(HDC dc, const ParameterValues& values, double sampleRate);

} // namespace tarvine
