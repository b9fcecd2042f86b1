/*
 * Shares one window class among the editors of the equaliser instances. Instances are counted
 * apart from registration: addUser registers nothing, ensureRegistered does it on demand, and the
 * last removeUser undoes it. The mutex guards both the count and the flag.
 */
#include "window_class.h"

#include <mutex>

namespace tarvine {
namespace {

constexpr char kClassName[] = "ZRVTarvine2Editor";

std::mutex gMutex;
int gUsers = 0;
bool gRegistered = false;

// The caller holds gMutex; it is not recursive, so locking it here again would deadlock.
void unregisterLocked()
{
    if (!gRegistered) return;
    UnregisterClassA(kClassName, EditorWindowClass::instance());
    gRegistered = false;
}

// A host that never closed its instances still gets its window class back
// when it unloads the library.
struct UnloadGuard
{
    ~UnloadGuard()
    {
        std::lock_guard<std::mutex> lock(gMutex);
        unregisterLocked();
    }
} gUnloadGuard;

} // namespace

const char* EditorWindowClass::name()
{
    return kClassName;
}

HINSTANCE EditorWindowClass::instance()
{
    static const HINSTANCE handle = [] {
        HMODULE module = nullptr;
        // Looks the module up by an address inside it, as a null name would give the host's
        // executable, and takes no reference that would keep the library loaded.
        const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
        if (GetModuleHandleExA(flags, reinterpret_cast<LPCSTR>(&kClassName), &module) && module != nullptr)
            return module;
        // Any stable address of ours tells our windows apart from others.
        return reinterpret_cast<HINSTANCE>(const_cast<char*>(kClassName));
    }();
    return handle;
}

void EditorWindowClass::addUser()
{
    std::lock_guard<std::mutex> lock(gMutex);
    ++gUsers;
}

void EditorWindowClass::removeUser()
{
    std::lock_guard<std::mutex> lock(gMutex);
    if (--gUsers == 0) unregisterLocked();
}

bool EditorWindowClass::ensureRegistered(WNDPROC procedure)
{
    std::lock_guard<std::mutex> lock(gMutex);
    // Later calls return here, so their procedure is ignored until the class has been
    // unregistered.
    if (gRegistered) return true;
    WNDCLASSA wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance();
    wc.lpszClassName = kClassName;
    if (RegisterClassA(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    gRegistered = true;
    return true;
}

} // namespace tarvine
