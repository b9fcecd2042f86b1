/*
 * Draws the background first and the plot, headings and cells over it, with one set of fonts for
 * them.
 */
#include "editor_painter.h"

#include "cell_painter.h"
#include "curve_painter.h"
#include "editor_palette.h"

namespace tarvine {

void paintEditor(HDC dc, const ParameterValues& values, double sampleRate)
{
    const PaintFonts fonts;
    // Keeps text from filling in its background; the old mode is put back because the DC is the
    // caller's.
    const int backMode = SetBkMode(dc, TRANSPARENT);
    fillBox(dc, editorBox(), palette::kBackground);
    paintResponse(dc, values, sampleRate, fonts);
    for (int group = 0; group < kGroupCount; ++group) paintHeader(dc, group, fonts);
    for (int parameter = 0; parameter < kParameterCount; ++parameter)
        paintCell(dc, parameter, values[parameter], fonts);
    if (backMode != 0) SetBkMode(dc, backMode);
}

} // namespace tarvine
