// A window class whose procedure writes down every message and then reacts
// as a test asks (destroying windows from inside their own messages, or
// refusing their creation) before handing the message to DefWindowProcA.
#ifndef TOLVAR_WIN32_WINDOW_RECORDER_H
#define TOLVAR_WIN32_WINDOW_RECORDER_H

#include <win32_testing.h>

#include <map>
#include <vector>

namespace win32_test {

struct Message {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // WM_NCCREATE and WM_CREATE: what the creation gave in lpParam, read from
    // the CREATESTRUCTA while it lasts.
    LPVOID createParams = nullptr;

    bool operator==(const Message& other) const
    {
        return window == other.window && message == other.message;
    }
};

enum class Reaction {
    None,
    DestroySelfOnClose,     // without passing WM_CLOSE on
    DestroySelfOnDestroy,   // a nested DestroyWindow of the window being destroyed
    DestroyTargetOnDestroy, // e.g. a child that destroys its parent
};

enum class CreateAnswer { Accept, RefuseNcCreate, RefuseCreate };

class WindowRecorder {
public:
    static constexpr char kClassName[] = "Win32TestRecorder";

    WindowRecorder();
    ~WindowRecorder();
    WindowRecorder(const WindowRecorder&) = delete;
    WindowRecorder& operator=(const WindowRecorder&) = delete;

    HINSTANCE instance() const;
    HWND create(HWND parent, int x, int y, int width, int height, DWORD style = WS_CHILD | WS_VISIBLE,
                LPVOID parameter = nullptr);
    void react(HWND window, Reaction reaction, HWND target = nullptr);
    void answerCreation(CreateAnswer answer) { createAnswer_ = answer; }

    // The creation and destruction messages only, in order.
    std::vector<Message> lifecycle() const;
    int count(HWND window, UINT message) const;
    const std::vector<Message>& messages() const { return messages_; }
    void clear() { messages_.clear(); }
    BOOL nestedDestroyAnswer() const { return nestedDestroyAnswer_; }

private:
    struct Target {
        Reaction reaction;
        HWND target;
    };

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    std::vector<Message> messages_;
    std::vector<HWND> created_;
    std::map<HWND, Target> reactions_;
    CreateAnswer createAnswer_ = CreateAnswer::Accept;
    BOOL nestedDestroyAnswer_ = -1;
};

} // namespace win32_test

#endif
