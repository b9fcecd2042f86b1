/*
 * Gives tests a view of what was drawn and of what is still allocated. Each hook takes the GDI
 * state's mutex, then reads the text records on a device context's surface or counts live objects.
 */
#include <win32_testing.h>

#include "gdi_objects.h"

#include <algorithm>

using namespace tolvar::win32;

extern "C" {

int Win32Testing_GetTextCount(HDC dc)
{
    GdiState& state = gdiState();
    std::lock_guard<std::mutex> lock(state.mutex);
    const DeviceContext* context = findContext(state, dc);
    return context != nullptr ? static_cast<int>(context->surface->texts.size()) : -1;
}

LPCSTR Win32Testing_GetText(HDC dc, int index, RECT* box)
{
    GdiState& state = gdiState();
    std::lock_guard<std::mutex> lock(state.mutex);
    const DeviceContext* context = findContext(state, dc);
    // The sign is tested before the cast, since -1 as a size_t would be huge.
    if (context == nullptr || index < 0 || static_cast<size_t>(index) >= context->surface->texts.size())
        return nullptr;
    const DrawnText& text = context->surface->texts[static_cast<size_t>(index)];
    if (box != nullptr)
        *box = text.box;
    // The pointer leads into the surface's own record and outlives the lock, so it is good only
    // while that record stays unchanged.
    return text.text.c_str();
}

int Win32Testing_GdiObjectCount(void)
{
    GdiState& state = gdiState();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Stock objects are left out and contexts added: 3 created objects and 2 contexts give 5.
    const auto objects = std::count_if(state.objects.begin(), state.objects.end(),
                                       [](const auto& entry) { return !entry.second.stock; });
    return static_cast<int>(objects) + static_cast<int>(state.contexts.size());
}

} // extern "C"
