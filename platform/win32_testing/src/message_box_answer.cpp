// The message box observer over real Win32. MessageBoxA is modal: it shows
// a dialog and waits in its own message loop until a button is pressed. A
// hook on the thread's window procedure calls sees the box's dialog return
// from WM_INITDIALOG, when it shows its text, buttons and icon, reads them
// and posts the observer's answer as the press of that button, which the
// box's own loop takes, so that MessageBoxA returns that answer as if the
// user had pressed it.
// Not activation (a CBT hook's HCBT_ACTIVATE): under Wine every program of
// a prefix shares one desktop, and with several test programs at once the
// thread that activates a box is often another program's (destroying its
// last window activates whatever window comes next, a box of another
// program too). The box's own thread then never saw it, and the box waited
// for ever; the other program's hook answered it with its own answer, or
// with an observer whose context had gone, writing into freed memory.
// WM_INITDIALOG reaches only the thread that creates the box.
#include <win32_testing.h>

#include <string>

namespace {

constexpr int kMessageTextId = 0xFFFF; // the static that holds the box's text

struct Observer {
    Win32MessageBoxObserver observer = nullptr;
    void* context = nullptr;
    HHOOK hook = nullptr;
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

LRESULT CALLBACK watchDialogs(int code, WPARAM wParam, LPARAM lParam)
{
    Observer& state = observerOfThread;
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_INITDIALOG && state.observer != nullptr &&
        GetWindowThreadProcessId(call->hwnd, nullptr) == GetCurrentThreadId() && isMessageBox(call->hwnd)) {
        HWND box = call->hwnd;
        const std::string text = textOf(GetDlgItem(box, kMessageTextId));
        const std::string caption = textOf(box);
        const int answer =
            state.observer(state.context, GetWindow(box, GW_OWNER), text.c_str(), caption.c_str(), typeShown(box));
        const int pressed = answer != 0 ? answer : IDOK;
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(pressed, BN_CLICKED), 0);
    }
    return CallNextHookEx(state.hook, code, wParam, lParam);
}

} // namespace

extern "C" void Win32Testing_SetMessageBoxObserver(Win32MessageBoxObserver observer, void* context)
{
    Observer& state = observerOfThread;
    if (observer != nullptr && state.hook == nullptr)
        state.hook = SetWindowsHookExA(WH_CALLWNDPROCRET, watchDialogs, nullptr, GetCurrentThreadId());
    if (observer == nullptr && state.hook != nullptr) {
        UnhookWindowsHookEx(state.hook);
        state.hook = nullptr;
    }
    state.observer = observer;
    state.context = context;
}
