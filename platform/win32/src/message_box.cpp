/*
 * Answers a message box without showing one: a registered observer chooses the button, and without
 * an observer the text goes to stderr and the answer is OK. The observer and its context are
 * shared by all threads under one mutex.
 */
#include <windows.h>
#include <win32_testing.h>

#include <cstdio>
#include <mutex>

namespace {

struct MessageBoxObserver {
    std::mutex mutex;
    Win32MessageBoxObserver observer = nullptr;
    void* context = nullptr;
};

MessageBoxObserver& messageBoxObserver()
{
    // Allocated and never freed, so a box raised while the process exits still finds a live mutex.
    static MessageBoxObserver* instance = new MessageBoxObserver;
    return *instance;
}

} // namespace

extern "C" {

void Win32Testing_SetMessageBoxObserver(Win32MessageBoxObserver observer, void* context)
{
    MessageBoxObserver& state = messageBoxObserver();
    // Both fields change under one lock, so no box pairs a new observer with an old context.
    std::lock_guard<std::mutex> lock(state.mutex);
    state.observer = observer;
    state.context = context;
}

// There is no desktop to show the box on, so nobody can press anything but
// OK; an observer stands in for the user.
int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    const char* text = lpText != nullptr ? lpText : "";
    const char* caption = lpCaption != nullptr ? lpCaption : "";
    Win32MessageBoxObserver observer;
    void* context;
    {
        // The pair is copied and the lock dropped before the call; an observer that shows another
        // box or replaces itself would otherwise deadlock.
        MessageBoxObserver& state = messageBoxObserver();
        std::lock_guard<std::mutex> lock(state.mutex);
        observer = state.observer;
        context = state.context;
    }
    if (observer == nullptr) {
        std::fprintf(stderr, "[MessageBox] %s: %s\n", caption, text);
        std::fflush(stderr);
        return IDOK;
    }
    int answer = observer(context, hWnd, text, caption, uType);
    return answer != 0 ? answer : IDOK;
}

} // extern "C"
