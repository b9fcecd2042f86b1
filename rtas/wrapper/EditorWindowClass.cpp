/*
 * Registers the window class when the count of wrappers leaves zero and unregisters it when the
 * count returns there; both calls must name the same module instance.
 */
#include "EditorWindowClass.h"

#include "CPluginWrapper.h"

const char kEditorWindowClassName[] = "CPluginWrapperWindowClass2";

namespace {

// Changed only on the host's main thread, by construction and destruction.
int liveWrappers = 0;

} // namespace

HINSTANCE EditorWindowClassInstance()
{
    // The flags look the module up by an address inside it and leave its reference count alone, so
    // the handle must not be freed.
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&EditorWindowProc), &module);
    return module;
}

void EditorWindowClassAcquire()
{
    if (liveWrappers == 0) {
        WNDCLASSA windowClass{};
        windowClass.style = 0;
        windowClass.lpfnWndProc = EditorWindowProc;
        windowClass.hInstance = EditorWindowClassInstance();
        windowClass.lpszClassName = kEditorWindowClassName;
        RegisterClassA(&windowClass);
    }
    ++liveWrappers;
}

void EditorWindowClassRelease()
{
    if (--liveWrappers == 0)
        UnregisterClassA(kEditorWindowClassName, EditorWindowClassInstance());
}
