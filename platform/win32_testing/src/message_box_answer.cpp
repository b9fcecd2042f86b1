// The message box observer over real Win32. MessageBoxA is modal: it shows
// a dialog and waits in its own message loop until a button is pressed. A
// CBT hook on the thread sees the dialog at its activation, reads what it
// shows and posts the observer's answer as the press of that button, which
// the box's own loop takes once the box stands, so that MessageBoxA returns
// that answer as if the user had pressed it. (Ending the dialog inside the
// activation itself made Wine show the box a second time, without its
// buttons, when the machine was busy.)
#include <win32_testing.h>

#include <string>

namespace {

constexpr int kMessageTextId = 0xFFFF; // the static that holds the box's text

struct Observer {
    Win32MessageBoxObserver observer = nullptr;
    void* context = nullptr;
    HHOOK hook = nullptr;
    HWND answered = nullptr; // a box is answered once, however often activated
};

thread_local Observer observerOfThread;

std::string textOf(HWND window)
{
    char text[1024] = {};
    GetWindowTextA(window, text, static_cast<int>(sizeof text));
    return text;
}

bool isMessageBox(HWND window)
{
    char className[16] = {};
    GetClassNameA(window, className, static_cast<int>(sizeof className));
    return std::string(className) == "#32770" && GetDlgItem(window, kMessageTextId) != nullptr;
}

bool showsButton(HWND box, int id)
{
    HWND button = GetDlgItem(box, id);
    return button != nullptr && (GetWindowLongA(button, GWL_STYLE) & WS_VISIBLE) != 0;
}

UINT buttonsShown(HWND box)
{
    if (showsButton(box, IDABORT)) return MB_ABORTRETRYIGNORE;
    if (showsButton(box, IDYES)) return showsButton(box, IDCANCEL) ? MB_YESNOCANCEL : MB_YESNO;
    if (showsButton(box, IDRETRY)) return MB_RETRYCANCEL;
    if (showsButton(box, IDCANCEL)) return MB_OKCANCEL;
    return MB_OK;
}

struct IconSearch {
    UINT icon = 0;
};

BOOL CALLBACK findIcon(HWND child, LPARAM lParam)
{
    auto* search = reinterpret_cast<IconSearch*>(lParam);
    if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) return TRUE;
    const HICON shown = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
    const struct {
        LPCSTR name;
        UINT flag;
    } icons[] = {{IDI_HAND, MB_ICONHAND},
                 {IDI_QUESTION, MB_ICONQUESTION},
                 {IDI_EXCLAMATION, MB_ICONEXCLAMATION},
                 {IDI_ASTERISK, MB_ICONASTERISK}};
    for (const auto& icon : icons)
        if (shown != nullptr && shown == LoadIconA(nullptr, icon.name)) search->icon = icon.flag;
    return TRUE;
}

UINT typeShown(HWND box)
{
    IconSearch search;
    EnumChildWindows(box, findIcon, reinterpret_cast<LPARAM>(&search));
    return buttonsShown(box) | search.icon;
}

LRESULT CALLBACK watchActivations(int code, WPARAM wParam, LPARAM lParam)
{
    Observer& state = observerOfThread;
    HWND window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_ACTIVATE && state.observer != nullptr && window != state.answered && isMessageBox(window)) {
        // A second dialog while the answered box still stands is that same
        // box again (Wine, on a busy machine): pressed too, seen once.
        const bool again = state.answered != nullptr && IsWindow(state.answered);
        state.answered = window;
        if (again) {
            PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return CallNextHookEx(state.hook, code, wParam, lParam);
        }
        const std::string text = textOf(GetDlgItem(window, kMessageTextId));
        const std::string caption = textOf(window);
        const int answer = state.observer(state.context, GetWindow(window, GW_OWNER), text.c_str(), caption.c_str(),
                                          typeShown(window));
        const int pressed = answer != 0 ? answer : IDOK;
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(pressed, BN_CLICKED), 0);
    }
    return CallNextHookEx(state.hook, code, wParam, lParam);
}

} // namespace

extern "C" void Win32Testing_SetMessageBoxObserver(Win32MessageBoxObserver observer, void* context)
{
    Observer& state = observerOfThread;
    if (observer != nullptr && state.hook == nullptr)
        state.hook = SetWindowsHookExA(WH_CBT, watchActivations, nullptr, GetCurrentThreadId());
    if (observer == nullptr && state.hook != nullptr) {
        UnhookWindowsHookEx(state.hook);
        state.hook = nullptr;
    }
    state.observer = observer;
    state.context = context;
    state.answered = nullptr;
}
