// The one face every font draws with here: a small proportional bitmap face
// of our own, 7 pixels from cap to baseline with 2 below for descenders, one
// pixel between letters. Bold strikes each letter twice, one pixel apart.
#ifndef TOLVAR_WIN32_GDI_FONT_H
#define TOLVAR_WIN32_GDI_FONT_H

#include "gdi_surface.h"

#include <string_view>

namespace tolvar::win32 {

constexpr LONG kLineHeight = 12;

// Pixels across, spacing included, of the text on one line.
LONG textWidth(std::string_view text, bool bold);

// Draws one line with its top left at (x, y), only within clip.
void drawLetters(Surface& surface, LONG x, LONG y, std::string_view text, bool bold, uint32_t colour,
                 const RECT& clip);

} // namespace tolvar::win32

#endif
