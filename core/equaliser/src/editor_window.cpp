/*
 * Runs the editor's child window and turns mouse input into parameter changes. Messages arrive at
 * windowProc, which finds the effect in the window's user data and passes them to its editor's
 * handle. A change goes through edit to the effect, between a beginEdit and an endEdit, and marks
 * its cell and the plot for repainting. Changes made elsewhere are found by idle, which compares
 * the effect's values with the shown_ copy. The effect holds the real values; the window keeps
 * only that copy and the state of a drag.
 */
#include "editor_window.h"

#include "editor_layout.h"
#include "editor_painter.h"
#include "equaliser_effect.h"
#include "gdi_tools.h"
#include "window_class.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>

namespace tarvine {
namespace {

constexpr float kDragPerPixel = 1.0f / 200.0f; // a 200-pixel drag sweeps the whole range
constexpr float kWheelStep = 0.01f;             // per notch, the parameters' float step

// A stepped parameter only ever takes the canonical value of a step.
float stepValue(int index, int step)
{
    const int last = parameterInfo(index).steps - 1;
    // With four steps, step 2 becomes 2/3 and step 5 is held at 1. The parameter needs at least
    // two steps, or this divides by zero.
    return static_cast<float>(std::clamp(step, 0, last)) / static_cast<float>(last);
}

} // namespace

EditorWindow::EditorWindow(EqualiserEffect& effect) : effect_(effect)
{
    rect_.top = 0;
    rect_.left = 0;
    rect_.bottom = static_cast<VstInt16>(layout::kHeight);
    rect_.right = static_cast<VstInt16>(layout::kWidth);
}

EditorWindow::~EditorWindow()
{
    close();
}

bool EditorWindow::open(HWND parent)
{
    close(); // a host may open again in another window without closing first
    if (parent == nullptr || !IsWindow(parent)) return false;
    if (!EditorWindowClass::ensureRegistered(&EditorWindow::windowProc)) return false;
    HWND window = CreateWindowExA(0, EditorWindowClass::name(), "", WS_CHILD | WS_VISIBLE, 0, 0, rect_.right - rect_.left,
                                  rect_.bottom - rect_.top, parent, nullptr, EditorWindowClass::instance(), nullptr);
    if (window == nullptr) return false;
    // Until this is set windowProc uses the default handling, so messages sent during creation do
    // not reach handle.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&effect_));
    window_ = window;
    // The starting point for idle: only what differs from these values later is repainted.
    shown_ = currentValues();
    shownRate_ = effect_.sampleRate();
    return true;
}

void EditorWindow::close()
{
    if (window_ == nullptr) return; // never opened, closed already, or destroyed with its parent
    HWND window = window_;
    // WM_DESTROY is handled before this returns, so a drag still under way gets its endEdit from
    // windowDestroyed.
    DestroyWindow(window); // WM_DESTROY forgets the handle
    window_ = nullptr;
}

void EditorWindow::idle()
{
    if (window_ == nullptr) return;
    for (int i = 0; i < kParameterCount; ++i) {
        const float v = effect_.getParameter(i);
        // Exact comparison is right here, as an untouched value reads back the same.
        if (v == shown_[i]) continue;
        shown_[i] = v;
        invalidateChange(i);
    }
    const double rate = effect_.sampleRate();
    // The response depends on the rate but the cells do not, so only the plot is repainted.
    if (rate != shownRate_) {
        shownRate_ = rate;
        const RECT plot = toRect(plotBox());
        InvalidateRect(window_, &plot, FALSE);
    }
}

// A value shows in its cell and in the curve.
void EditorWindow::invalidateChange(int index)
{
    const RECT cell = toRect(cellBox(index));
    const RECT plot = toRect(plotBox());
    InvalidateRect(window_, &cell, FALSE);
    InvalidateRect(window_, &plot, FALSE);
}

ParameterValues EditorWindow::currentValues() const
{
    ParameterValues values{};
    for (int i = 0; i < kParameterCount; ++i) values[i] = effect_.getParameter(i);
    return values;
}

// The whole editor is drawn off screen and the part that needs it copied in
// at once, so nothing flickers; without memory for that it is drawn straight.
void EditorWindow::paintWindow(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (dc == nullptr) return;
    const ParameterValues values = currentValues();
    HDC buffer = CreateCompatibleDC(dc);
    // Made to match the window's DC, because a new memory DC holds a monochrome bitmap and one
    // matching that would lose the colours.
    HBITMAP bitmap = buffer != nullptr ? CreateCompatibleBitmap(dc, layout::kWidth, layout::kHeight) : nullptr;
    if (bitmap != nullptr) {
        // Goes out of scope before DeleteDC below, so the selection is undone while the buffer
        // still exists.
        SelectedObject selected(buffer, bitmap);
        paintEditor(buffer, values, effect_.sampleRate());
        const RECT& area = paint.rcPaint;
        // The buffer is as large as the editor, so source and target coordinates are the same.
        BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, buffer, area.left, area.top,
               SRCCOPY);
    } else {
        paintEditor(dc, values, effect_.sampleRate());
    }
    if (buffer != nullptr) DeleteDC(buffer);
    EndPaint(window, &paint);
}

LRESULT CALLBACK EditorWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* effect = reinterpret_cast<EqualiserEffect*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (effect == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    return effect->editor().handle(window, message, wParam, lParam);
}

LRESULT EditorWindow::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        mouseDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_MOUSEMOVE:
        mouseMove(GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONUP:
        mouseUp();
        return 0;
    case WM_MOUSEWHEEL:
        wheel(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_PAINT:
        paintWindow(window);
        return 0;
    case WM_PRINTCLIENT:
        // The DC to draw into comes in wParam, and there is no BeginPaint because no update region
        // is involved.
        paintEditor(reinterpret_cast<HDC>(wParam), currentValues(), effect_.sampleRate());
        return 0;
    case WM_DESTROY:
        windowDestroyed(window);
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void EditorWindow::windowDestroyed(HWND window)
{
    // Also reached when the host destroys its own window, and ours with it:
    // from here on the handle is stale and must never be destroyed again.
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    // A window that is no longer the current one must not end the current drag or clear its
    // handle.
    if (window != window_) return;
    // Ends an open gesture, so the host is not left with a beginEdit that has no end.
    mouseUp();
    window_ = nullptr;
}

void EditorWindow::edit(int index, float value)
{
    // A drag sends many moves that leave the value as it is, above all on stepped parameters; the
    // host hears nothing of those.
    if (value == effect_.getParameter(index)) return;
    effect_.editParameter(index, value);
    // Read back after the effect has clamped it, so idle finds no difference and does not repaint
    // it again.
    shown_[index] = effect_.getParameter(index);
    invalidateChange(index);
}

void EditorWindow::mouseDown(int x, int y)
{
    mouseUp(); // a press without its release ends the old gesture
    const int index = cellAt(x, y);
    if (index < 0) return;
    const float value = effect_.getParameter(index);
    if (parameterInfo(index).style == TextStyle::Switch) {
        effect_.beginEdit(index);
        // 1 - step swaps 0 and 1. A click is a whole gesture, so no drag is started.
        edit(index, stepValue(index, 1 - stepOf(index, value)));
        effect_.endEdit(index);
        return;
    }
    dragIndex_ = index;
    dragStartY_ = y;
    dragStartValue_ = value;
    effect_.beginEdit(index);
}

void EditorWindow::mouseMove(int y)
{
    if (dragIndex_ < 0) return;
    // Worked out from the start of the drag, not from the last move, so rounding to steps does not
    // add up. From 0.4, moving up 40 pixels gives 0.4 + 40 / 200 = 0.6.
    float value = clampNormalised(dragStartValue_ + static_cast<float>(dragStartY_ - y) * kDragPerPixel);
    if (isStepped(dragIndex_)) value = stepValue(dragIndex_, stepOf(dragIndex_, value));
    edit(dragIndex_, value);
}

void EditorWindow::mouseUp()
{
    if (dragIndex_ < 0) return;
    const int index = dragIndex_;
    // Cleared before the host is called, so a call that comes back here finds no drag and endEdit
    // is sent once.
    dragIndex_ = -1;
    effect_.endEdit(index);
}

void EditorWindow::wheel(int screenX, int screenY, int delta)
{
    // The wheel reports screen coordinates.
    RECT frame{};
    if (window_ == nullptr || !GetWindowRect(window_, &frame)) return;
    // The window has no border or caption, so its frame's corner is also the origin of the cells.
    const int index = cellAt(screenX - frame.left, screenY - frame.top);
    if (index < 0 || delta == 0) return;
    const float notches = static_cast<float>(delta) / WHEEL_DELTA;
    const float value = effect_.getParameter(index);
    float next;
    // A stepped value moves at least one step, as a fine wheel's delta of 30 would otherwise round
    // to none; -360 moves three steps down. Other values take the fraction: 30 is a quarter notch,
    // or 0.0025.
    if (isStepped(index))
        next = stepValue(index, stepOf(index, value) + (delta > 0 ? 1 : -1) * std::max(1, static_cast<int>(std::fabs(notches))));
    else
        next = clampNormalised(value + notches * kWheelStep);
    // At the end of the range nothing changes, and the host gets no empty gesture.
    if (next == value) return;
    effect_.beginEdit(index);
    edit(index, next);
    effect_.endEdit(index);
}

} // namespace tarvine
