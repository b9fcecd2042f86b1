#include "gdi_objects.h"

#include <limits>

using namespace tolvar::win32;

namespace tolvar::win32 {

namespace {

constexpr uintptr_t kFirstGdiHandle = 0x40000;
// Windows numbers its stock objects; these are the ones there are here.
constexpr int kWhiteBrush = 0;
constexpr int kBlackPen = 7;
constexpr int kStockCount = 18;
constexpr int kDefaultBitmap = kStockCount; // no stock index of its own
// Bitmaps larger than this are refused as Windows refuses what it cannot hold.
constexpr int64_t kMaxBitmapPixels = int64_t(1) << 26;

struct Stock {
    int index;
    GdiObject object;
};

GdiObject stockObject(ObjectKind kind, COLORREF colour, bool hollow)
{
    GdiObject object;
    object.kind = kind;
    object.colour = colour;
    object.hollow = hollow;
    object.stock = true;
    return object;
}

HGDIOBJ stockHandle(int index)
{
    return reinterpret_cast<HGDIOBJ>(kFirstGdiHandle + static_cast<uintptr_t>(index));
}

GdiState* makeState()
{
    auto* state = new GdiState;
    const Stock stock[] = {
        {kWhiteBrush, stockObject(ObjectKind::Brush, RGB(255, 255, 255), false)},
        {NULL_BRUSH, stockObject(ObjectKind::Brush, 0, true)},
        {kBlackPen, stockObject(ObjectKind::Pen, RGB(0, 0, 0), false)},
        {NULL_PEN, stockObject(ObjectKind::Pen, 0, true)},
        {SYSTEM_FONT, stockObject(ObjectKind::Font, 0, false)},
        {DEFAULT_GUI_FONT, stockObject(ObjectKind::Font, 0, false)},
        {kDefaultBitmap, stockObject(ObjectKind::Bitmap, 0, false)},
    };
    for (const Stock& s : stock)
        state->objects.emplace(stockHandle(s.index), s.object);
    state->objects[stockHandle(kDefaultBitmap)].bitmap = std::make_shared<Surface>(1, 1);
    state->nextHandle = kFirstGdiHandle + 0x100;
    return state;
}

void select(GdiState& state, HGDIOBJ& slot, HGDIOBJ handle)
{
    if (slot != nullptr)
        --state.objects.at(slot).selections;
    slot = handle;
    if (handle != nullptr)
        ++state.objects.at(handle).selections;
}

HGDIOBJ addObject(GdiObject object)
{
    GdiState& state = gdiState();
    std::lock_guard<std::mutex> lock(state.mutex);
    HGDIOBJ handle = reinterpret_cast<HGDIOBJ>(newHandle(state));
    state.objects.emplace(handle, std::move(object));
    return handle;
}

// A bitmap of the given size, or null with the error set.
std::shared_ptr<Surface> makeBitmap(LONG width, LONG height, bool bottomUp)
{
    if (width <= 0 || height <= 0 || int64_t(width) * height > kMaxBitmapPixels) {
        SetLastError(width <= 0 || height <= 0 ? ERROR_INVALID_PARAMETER : ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return std::make_shared<Surface>(width, height, bottomUp);
}

} // namespace

// Never destroyed: libraries unloaded at exit may still delete their objects.
GdiState& gdiState()
{
    static GdiState* instance = makeState();
    return *instance;
}

GdiObject* findObject(GdiState& state, HGDIOBJ handle)
{
    auto found = state.objects.find(handle);
    if (found == state.objects.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return &found->second;
}

DeviceContext* findContext(GdiState& state, HDC handle)
{
    auto found = state.contexts.find(handle);
    if (found == state.contexts.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return &found->second;
}

uintptr_t newHandle(GdiState& state)
{
    return state.nextHandle++;
}

void selectDefaults(GdiState& state, DeviceContext& context, bool memory)
{
    select(state, context.pen, stockHandle(kBlackPen));
    select(state, context.brush, stockHandle(kWhiteBrush));
    select(state, context.font, stockHandle(SYSTEM_FONT));
    if (memory) {
        select(state, context.bitmap, stockHandle(kDefaultBitmap));
        context.surface = findObject(state, context.bitmap)->bitmap;
    }
}

void releaseSelections(GdiState& state, DeviceContext& context)
{
    for (HGDIOBJ* slot : {&context.pen, &context.brush, &context.font, &context.bitmap})
        select(state, *slot, nullptr);
}

} // namespace tolvar::win32

extern "C" {

HGDIOBJ WINAPI GetStockObject(int i)
{
    GdiState& state = gdiState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (i < 0 || i >= kStockCount || state.objects.count(stockHandle(i)) == 0)
        return nullptr;
    return stockHandle(i);
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color)
{
    GdiObject brush;
    brush.kind = ObjectKind::Brush;
    brush.colour = color;
    return static_cast<HBRUSH>(addObject(brush));
}

// Every style but PS_NULL draws solid.
HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color)
{
    GdiObject pen;
    pen.kind = ObjectKind::Pen;
    pen.colour = color;
    pen.hollow = iStyle == PS_NULL;
    pen.penWidth = cWidth < 1 ? 1 : cWidth; // 0 is one pixel, as on Windows
    return static_cast<HPEN>(addObject(pen));
}

// The face, height and everything else are all drawn with the one face;
// the weight makes it bold from FW_BOLD up.
HFONT WINAPI CreateFontA(int, int, int, int, int cWeight, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                         LPCSTR)
{
    GdiObject font;
    font.kind = ObjectKind::Font;
    font.fontWeight = cWeight;
    return static_cast<HFONT>(addObject(font));
}

// A bitmap of the DC's kind: here every bitmap has 32-bit pixels. A width or
// height of 0 gives a 1x1 bitmap, as on Windows.
HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy)
{
    {
        GdiState& state = gdiState();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (findContext(state, hdc) == nullptr)
            return nullptr;
    }
    if (cx == 0 || cy == 0)
        cx = cy = 1;
    GdiObject bitmap;
    bitmap.kind = ObjectKind::Bitmap;
    bitmap.bitmap = makeBitmap(cx, cy, false);
    if (bitmap.bitmap == nullptr)
        return nullptr;
    return static_cast<HBITMAP>(addObject(bitmap));
}

// Only 32-bit BI_RGB DIBs with DIB_RGB_COLORS, in memory of their own.
HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection, DWORD)
{
    if (ppvBits != nullptr)
        *ppvBits = nullptr;
    if (pbmi == nullptr || usage != DIB_RGB_COLORS || hSection != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const BITMAPINFOHEADER& header = pbmi->bmiHeader;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 || header.biBitCount != 32 ||
        header.biCompression != BI_RGB || header.biHeight == std::numeric_limits<LONG>::min()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const bool bottomUp = header.biHeight > 0;
    GdiObject bitmap;
    bitmap.kind = ObjectKind::Bitmap;
    bitmap.bitmap = makeBitmap(header.biWidth, bottomUp ? header.biHeight : -header.biHeight, bottomUp);
    if (bitmap.bitmap == nullptr)
        return nullptr;
    void* bits = bitmap.bitmap->memory();
    HBITMAP handle = static_cast<HBITMAP>(addObject(bitmap));
    if (ppvBits != nullptr)
        *ppvBits = bits;
    return handle;
}

// A bitmap goes only into a memory DC and only into one at a time; the
// answer is the object of the same kind that the DC held before, or null.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h)
{
    GdiState& state = gdiState();
    std::lock_guard<std::mutex> lock(state.mutex);
    DeviceContext* context = findContext(state, hdc);
    GdiObject* object = findObject(state, h);
    if (context == nullptr || object == nullptr)
        return nullptr;
    HGDIOBJ* slot = nullptr;
    switch (object->kind) {
    case ObjectKind::Pen: slot = &context->pen; break;
    case ObjectKind::Brush: slot = &context->brush; break;
    case ObjectKind::Font: slot = &context->font; break;
    case ObjectKind::Bitmap:
        if (context->window != nullptr)
            return nullptr;
        if (context->bitmap == h)
            return h;
        if (!object->stock && object->selections > 0)
            return nullptr;
        slot = &context->bitmap;
        context->surface = object->bitmap;
        break;
    }
    HGDIOBJ previous = *slot;
    select(state, *slot, h);
    return previous;
}

// Stock objects are never deleted; an object still selected into a DC is
// refused, as on Windows.
BOOL WINAPI DeleteObject(HGDIOBJ ho)
{
    GdiState& state = gdiState();
    std::lock_guard<std::mutex> lock(state.mutex);
    GdiObject* object = findObject(state, ho);
    if (object == nullptr)
        return FALSE;
    if (object->stock)
        return TRUE;
    if (object->selections > 0)
        return FALSE;
    state.objects.erase(ho);
    return TRUE;
}

// Drawing here is done when the call returns.
BOOL WINAPI GdiFlush(void)
{
    return TRUE;
}

} // extern "C"
