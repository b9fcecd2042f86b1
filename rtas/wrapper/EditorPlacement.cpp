/*
 * Works out by arithmetic alone where an editor sits in the host's client area, and how large an
 * area a core without an editor gets.
 */
#include "EditorPlacement.h"

namespace {

constexpr std::int32_t kWidthWithoutEditor = 480;
constexpr std::int64_t kRowHeightWithoutEditor = 60;
constexpr std::int32_t kParametersPerRow = 6;

} // namespace

EditorPlacement PlaceEditor(const RECT& client, const ERect& editor, bool audioSuite)
{
    const std::int32_t raise = audioSuite ? kAudioSuiteEditorRaise : 0;
    const std::int32_t top = editor.top + raise;
    const std::int32_t bottom = editor.bottom + raise;
    const std::int32_t w = editor.right - editor.left;
    const std::int32_t h = bottom - top;
    const std::int32_t clientWidth = client.right - client.left;
    // A client 640 wide and an editor 480 wide give x = 80 and a returned width of 560.
    const std::int32_t x = clientWidth > w ? (clientWidth - w) / 2 : 0;
    const std::int32_t y = client.bottom - bottom - client.top;
    // The width is the editor's plus x, as the host window expects it.
    return EditorPlacement{x, y, w + x, h};
}

ERect RectWithoutEditor(std::int32_t numParams)
{
    // Seven parameters give 6 / 6 + 1 = 2 rows; none gives -1 / 6, which truncates to 0, so one
    // row remains.
    const std::int64_t rows = (static_cast<std::int64_t>(numParams) - 1) / kParametersPerRow + 1;
    ERect rect{};
    rect.right = static_cast<VstInt16>(kWidthWithoutEditor);
    rect.bottom = static_cast<VstInt16>(kRowHeightWithoutEditor * rows);
    return rect;
}
