/*
 * Records each message sent to windows of one test class, then applies whatever reaction the test
 * set for that window. The constructor registers the class and publishes the object through
 * `current`, the route by which the static procedure reaches `handle`. Only one recorder can live
 * at a time, since a second registration of the same name and instance fails and throws.
 */
#include "window_recorder.h"

#include <algorithm>
#include <stdexcept>

namespace win32_test {

namespace {

WindowRecorder* current = nullptr;
// Only the address of this byte matters: it serves as the instance handle under which the class is
// registered, created from and unregistered.
char instanceMarker;

constexpr LRESULT kRefuseCreate = -1;

bool isLifecycle(UINT message)
{
    return message == WM_NCCREATE || message == WM_CREATE || message == WM_CLOSE || message == WM_DESTROY ||
           message == WM_NCDESTROY;
}

} // namespace

WindowRecorder::WindowRecorder()
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance();
    windowClass.lpszClassName = kClassName;
    if (RegisterClassA(&windowClass) == 0)
        throw std::runtime_error("the recorder's class does not register");
    // Set only once registration has succeeded, so a constructor that throws leaves an earlier
    // recorder in place.
    current = this;
}

WindowRecorder::~WindowRecorder()
{
    // Windows go before the class, which cannot be unregistered while one exists. A test or a
    // destroyed parent may already have taken some, hence the IsWindow check.
    for (HWND window : created_) {
        if (IsWindow(window))
            DestroyWindow(window);
    }
    UnregisterClassA(kClassName, instance());
    current = nullptr;
}

HINSTANCE WindowRecorder::instance() const
{
    return reinterpret_cast<HINSTANCE>(&instanceMarker);
}

HWND WindowRecorder::create(HWND parent, int x, int y, int width, int height, DWORD style, LPVOID parameter)
{
    HWND window =
        CreateWindowExA(0, kClassName, "recorded", style, x, y, width, height, parent, nullptr, instance(), parameter);
    if (window != nullptr)
        created_.push_back(window);
    return window;
}

void WindowRecorder::react(HWND window, Reaction reaction, HWND target)
{
    reactions_[window] = Target{reaction, target};
}

std::vector<Message> WindowRecorder::lifecycle() const
{
    std::vector<Message> found;
    std::copy_if(messages_.begin(), messages_.end(), std::back_inserter(found),
                 [](const Message& m) { return isLifecycle(m.message); });
    return found;
}

int WindowRecorder::count(HWND window, UINT message) const
{
    // Message equality compares window and message alone, so the zeros match any parameters.
    return static_cast<int>(std::count(messages_.begin(), messages_.end(), Message{window, message, 0, 0}));
}

LRESULT CALLBACK WindowRecorder::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (current == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    return current->handle(window, message, wParam, lParam);
}

LRESULT WindowRecorder::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Message seen{window, message, wParam, lParam};
    if (message == WM_NCCREATE || message == WM_CREATE)
        seen.createParams = reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams;
    // Recorded before any reaction, so messages sent by a nested DestroyWindow follow the one that
    // caused them, and refused creations still appear.
    messages_.push_back(seen);
    if (message == WM_NCCREATE && createAnswer_ == CreateAnswer::RefuseNcCreate)
        return FALSE;
    if (message == WM_CREATE && createAnswer_ == CreateAnswer::RefuseCreate)
        return kRefuseCreate;
    auto found = reactions_.find(window);
    Reaction reaction = found != reactions_.end() ? found->second.reaction : Reaction::None;
    if (reaction == Reaction::DestroySelfOnClose && message == WM_CLOSE) {
        DestroyWindow(window);
        // Returning here keeps DefWindowProcA from destroying the window a second time.
        return 0;
    }
    if (reaction == Reaction::DestroySelfOnDestroy && message == WM_DESTROY)
        nestedDestroyAnswer_ = DestroyWindow(window);
    if (reaction == Reaction::DestroyTargetOnDestroy && message == WM_DESTROY)
        DestroyWindow(found->second.target);
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace win32_test
