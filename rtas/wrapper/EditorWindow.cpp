// The core's editor inside a child window of the host's plug-in window.
#include "CPluginWrapper.h"

#include "EditorPlacement.h"
#include "EditorWindowClass.h"
#include "OwnerProcessKind.h"

namespace {

constexpr char kEditorWindowName[] = "PluginWindow";
constexpr DWORD kEditorWindowStyle = WS_CHILD | WS_VISIBLE;
constexpr int kCreatedX = 0;
constexpr int kCreatedY = 30;
// Only the size at creation; OpenEditor sets the real one once the editor's rectangle is known.
constexpr int kCreatedSize = 5;

HWND CreateEditorWindow(HWND parent)
{
    return CreateWindowExA(0, kEditorWindowClassName, kEditorWindowName, kEditorWindowStyle, kCreatedX, kCreatedY,
                           kCreatedSize, kCreatedSize, parent, nullptr, EditorWindowClassInstance(), nullptr);
}

CPluginWrapper* WrapperOfWindow(HWND window)
{
    // Null for a probe window of GetEditorSize, whose user data is not set, and for a window still
    // being created.
    return reinterpret_cast<CPluginWrapper*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

} // namespace

ERect CPluginWrapper::NoEditorRect() const
{
    return RectWithoutEditor(coreEffect != nullptr ? coreEffect->numParams : 0);
}

// The core's own rectangle when it hands one out, else editorRect as it is.
ERect CPluginWrapper::EditorRectFromCore()
{
    // The pointer starts at editorRect, so a core that leaves it alone yields the stored
    // rectangle, and one that writes through it changes editorRect itself.
    ERect* rect = &editorRect;
    Dispatch(effEditGetRect, 0, 0, &rect, 0.0f);
    return rect != nullptr ? *rect : editorRect;
}

void CPluginWrapper::OpenEditor(HWND parent)
{
    if (!coreOpen || coreEffect == nullptr || editorOpen)
        return;

    RECT client{};
    if (!GetClientRect(parent, &client))
        client = RECT{};

    // Without its child window the editor stays closed: the core must never
    // be handed a null parent.
    editorWindow = CreateEditorWindow(parent);
    if (editorWindow == nullptr)
        return;
    // Pointer-sized: the same call as SetWindowLongA in the 32-bit module,
    // and the whole pointer where these sources build for x86-64.
    SetWindowLongPtrA(editorWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

    ERect rect{};
    if (HasFlag(effFlagsHasEditor)) {
        // The core opens first and is asked for its rectangle afterwards, so the answer is that of
        // the open editor.
        Dispatch(effEditOpen, 0, 0, editorWindow, 0.0f);
        rect = EditorRectFromCore();
    } else {
        rect = NoEditorRect();
    }
    editorRect = rect;

    const EditorPlacement place = PlaceEditor(client, rect, IsAudioSuiteOwner(ownerProcess));
    SetWindowPos(editorWindow, nullptr, place.x, place.y, place.width, place.height, SWP_NOZORDER);
    Dispatch(effEditIdle, 0, 0, nullptr, 0.0f);
    ShowWindow(editorWindow, SW_SHOWNORMAL);
    UpdateWindow(editorWindow);
    RedrawWindow(editorWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_INTERNALPAINT);
    // Set last, so a CloseEditor that arrives while the core is still opening returns without
    // effect.
    editorOpen = true;
}

void CPluginWrapper::CloseEditor()
{
    if (!editorOpen)
        return;
    // Cleared before the core is called, so a nested CloseEditor, for instance from a WM_CLOSE,
    // returns at once. The core then closes its editor while the parent window still exists.
    editorOpen = false;
    Dispatch(effEditClose, 0, 0, nullptr, 0.0f);
    HWND window = editorWindow;
    editorWindow = nullptr;
    DestroyWindow(window);
}

void CPluginWrapper::GetEditorSize(std::int32_t* width, std::int32_t* height)
{
    if (width == nullptr || height == nullptr)
        return;
    if (!coreOpen || coreEffect == nullptr) {
        *width = 0;
        *height = 0;
        return;
    }

    ERect rect{};
    if (!HasFlag(effFlagsHasEditor)) {
        editorRect = NoEditorRect();
        rect = editorRect;
    } else if (editorOpen) {
        rect = EditorRectFromCore();
    } else {
        // The core may write into editorRect during the probe, so its value is kept here and put
        // back at the end.
        const ERect kept = editorRect;
        // A closed editor is opened briefly in a child of the desktop window just to measure it;
        // editorOpen and editorWindow are not touched.
        HWND probeWindow = CreateEditorWindow(GetDesktopWindow());
        if (probeWindow != nullptr) {
            Dispatch(effEditOpen, 0, 0, probeWindow, 0.0f);
            rect = EditorRectFromCore();
            Dispatch(effEditClose, 0, 0, nullptr, 0.0f);
            DestroyWindow(probeWindow);
        } else {
            rect = editorRect;
        }
        editorRect = kept;
    }
    *width = rect.right;
    *height = rect.bottom;
}

LRESULT CALLBACK EditorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        if (CPluginWrapper* wrapper = WrapperOfWindow(window))
            wrapper->CloseEditor();
        // CloseEditor destroys the window of an open editor, so the handle is tested before its
        // user data is cleared.
        if (IsWindow(window))
            SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    } else if (message == WM_PAINT) {
        if (WrapperOfWindow(window) != nullptr) {
            // The empty BeginPaint and EndPaint pair validates the update region, without which
            // Windows would keep sending WM_PAINT.
            PAINTSTRUCT paint{};
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
