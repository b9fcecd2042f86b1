// A host's plug-in window with the equaliser's editor opened in it, and the
// mouse as a user moves it over the editor's cells.
#pragma once

#include "test_host.h"

#include <editor_layout.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

namespace eqtest {

HWND makeHostWindow();

inline LPARAM at(int x, int y)
{
    return MAKELPARAM(x, y);
}

// The middle of a parameter's cell, in the editor's client coordinates.
inline POINT cellCentre(int index)
{
    const tarvine::PixelBox cell = tarvine::cellBox(index);
    return {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
}

// A vertical drag in a cell: pressed in its middle, released pixelsUp higher.
void drag(HWND editor, int index, int pixelsUp);
// A click in the middle of a cell.
void click(HWND editor, int index);

class EqualiserEditorTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    HWND openEditor(TestHost& host, HWND parent);
    std::vector<HostCall> editCalls(TestHost& host);

    int windowsBefore_ = 0;
    HWND parent_ = nullptr;
};

} // namespace eqtest
