// Paints the controls: each column's heading, and each parameter's cell
// with its name, its unit, its value text (the text a host gets for it) and
// its position as a knob, a bar or a lamp.
#pragma once

#include "gdi_tools.h"

#include <windows.h>

namespace tarvine {

void paintHeader(HDC dc, int group, const PaintFonts& fonts);
void paintCell(HDC dc, int parameter, float value, const PaintFonts& fonts);

} // namespace tarvine
