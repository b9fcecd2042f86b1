// GDI objects and device contexts, known only by handle like windows: every
// call looks its handle up under the mutex, so a deleted handle is an error
// and never a dangling pointer. Never held while the window tree's mutex is
// taken, nor the other way round.
#ifndef TOLVAR_WIN32_GDI_OBJECTS_H
#define TOLVAR_WIN32_GDI_OBJECTS_H

#include "gdi_surface.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace tolvar::win32 {

enum class ObjectKind { Brush, Pen, Font, Bitmap };

struct GdiObject {
    ObjectKind kind = ObjectKind::Brush;
    COLORREF colour = 0;
    bool hollow = false; // the null brush and the null pen
    int penWidth = 1;
    int fontWeight = FW_NORMAL;
    std::shared_ptr<Surface> bitmap;
    int selections = 0; // device contexts it is selected into
    bool stock = false;
};

struct DeviceContext {
    HWND window = nullptr; // a window's DC (GetDC, BeginPaint); else a memory DC
    std::shared_ptr<Surface> surface;
    HGDIOBJ bitmap = nullptr; // memory DCs only
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF backColour = RGB(255, 255, 255);
    int backMode = OPAQUE;
    POINT position{};
};

struct GdiState {
    std::mutex mutex;
    std::unordered_map<HGDIOBJ, GdiObject> objects; // stock objects included
    std::unordered_map<HDC, DeviceContext> contexts;
    uintptr_t nextHandle = 0;
};

GdiState& gdiState();

// Under the mutex: the live object or context, or null with
// ERROR_INVALID_HANDLE.
GdiObject* findObject(GdiState& state, HGDIOBJ handle);
DeviceContext* findContext(GdiState& state, HDC handle);

// Under the mutex: a fresh handle for an object or a context.
uintptr_t newHandle(GdiState& state);

// Under the mutex: the default objects a new context starts with.
void selectDefaults(GdiState& state, DeviceContext& context, bool memory);
// Under the mutex: takes every object out of a context that goes away.
void releaseSelections(GdiState& state, DeviceContext& context);

// A DC on the window's own picture, sized to its client area (a resized
// window starts a new, black picture); null for a window that is not alive.
// Takes the window tree's mutex and lets it go before it takes this one.
HDC openWindowContext(HWND window);
// Ends a DC that openWindowContext gave out; false for any other handle.
bool closeWindowContext(HDC context);

} // namespace tolvar::win32

#endif
