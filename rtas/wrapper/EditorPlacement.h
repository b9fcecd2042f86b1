// Where the editor's child window goes inside the host's window: centred
// across, bottom edge on the client area's bottom (AudioSuite windows keep
// 32 pixels free below it).
#pragma once

#include <cstdint>

#include "vst2/vst2.h"
#include "windows.h"

struct EditorPlacement
{
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
};

constexpr std::int32_t kAudioSuiteEditorRaise = 32;

EditorPlacement PlaceEditor(const RECT& client, const ERect& editor, bool audioSuite);

// The rectangle shown for a core without an editor of its own: 480 wide,
// 60 high per started row of six parameters.
ERect RectWithoutEditor(std::int32_t numParams);
