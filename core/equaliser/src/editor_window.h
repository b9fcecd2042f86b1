// The editor: a child window in the host's window that shows the
// equaliser's response and one cell per parameter (editor_layout.h), and is
// a working control surface: a click toggles a switch, a vertical drag moves
// any other value, the wheel nudges it, and every change reaches the host as
// automation. What changes, from the host or the mouse, is invalidated and
// painted again. Main thread only.
#pragma once

#include "parameter_table.h"

#include <vst2/vst2.h>
#include <windows.h>

namespace tarvine {

class EqualiserEffect;

class EditorWindow
{
public:
    explicit EditorWindow(EqualiserEffect& effect);
    ~EditorWindow();
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    const ERect* rect() const { return &rect_; }
    bool open(HWND parent);
    void close();
    void idle();
    bool isOpen() const { return window_ != nullptr; }

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void paintWindow(HWND window);
    ParameterValues currentValues() const;
    void invalidateChange(int index);
    void mouseDown(int x, int y);
    void mouseMove(int y);
    void mouseUp();
    void wheel(int screenX, int screenY, int delta);
    void windowDestroyed(HWND window);
    void edit(int index, float value);

    EqualiserEffect& effect_;
    ERect rect_{};
    HWND window_ = nullptr;
    int dragIndex_ = -1;
    int dragStartY_ = 0;
    float dragStartValue_ = 0.0f;
    ParameterValues shown_{};
    double shownRate_ = 0.0;
};

} // namespace tarvine
