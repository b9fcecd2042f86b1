/*
 * Turns an editor window into data that a test can compare: the pixels it prints and the texts it
 * draws, each with its starting point. viewOf prints the window into a picture; with real GDI it
 * then prints again into a metafile, whose records recordText reads back into the same list of
 * texts. The query methods work on that snapshot alone, so a view taken before a change can be
 * held against one taken after it.
 */
#include "editor_view.h"

#ifndef _WIN32
#include <win32_testing.h>
#endif

namespace eqtest {
namespace {

#ifdef _WIN32
// Real GDI keeps no record of texts in a bitmap, but a metafile records
// every text drawn into it: the editor prints itself once more into one.
int CALLBACK recordText(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM context)
{
    auto& texts = *reinterpret_cast<std::vector<ShownText>*>(context);
    if (record->iType == EMR_EXTTEXTOUTW) {
        const auto& out = *reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        const auto* bytes = reinterpret_cast<const BYTE*>(record);
        // offString counts bytes from the start of the whole record, so the offset is added to a
        // byte pointer before the cast.
        const auto* wide = reinterpret_cast<const wchar_t*>(bytes + out.emrtext.offString);
        std::string text;
        for (DWORD i = 0; i < out.emrtext.nChars; ++i) text.push_back(static_cast<char>(wide[i]));
        texts.push_back({text, POINT{out.emrtext.ptlReference.x, out.emrtext.ptlReference.y}});
    } else if (record->iType == EMR_EXTTEXTOUTA) {
        const auto& out = *reinterpret_cast<const EMREXTTEXTOUTA*>(record);
        const auto* narrow = reinterpret_cast<const char*>(record) + out.emrtext.offString;
        texts.push_back({std::string(narrow, out.emrtext.nChars),
                         POINT{out.emrtext.ptlReference.x, out.emrtext.ptlReference.y}});
    }
    // A nonzero return keeps the enumeration going; zero would end it at this record.
    return 1;
}

std::vector<ShownText> textsOf(HWND editor)
{
    std::vector<ShownText> texts;
    HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    if (recorder == nullptr) return texts;
    SendMessageA(editor, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(recorder), PRF_CLIENT);
    HENHMETAFILE recording = CloseEnhMetaFile(recorder);
    // The callback fills texts during this call, so the recording may be deleted straight
    // afterwards.
    EnumEnhMetaFile(nullptr, recording, &recordText, &texts, nullptr);
    DeleteEnhMetaFile(recording);
    return texts;
}
#endif

} // namespace

std::vector<std::string> EditorView::textsIn(const tarvine::PixelBox& box) const
{
    std::vector<std::string> found;
    for (const ShownText& text : texts)
        if (box.contains(text.topLeft.x, text.topLeft.y)) found.push_back(text.text);
    return found;
}

int EditorView::count(const tarvine::PixelBox& box, std::uint32_t colour) const
{
    int found = 0;
    // Right and bottom are exclusive: a box from 10 to 12 covers columns 10 and 11.
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) found += at(x, y) == colour ? 1 : 0;
    return found;
}

int EditorView::topmost(int x, const tarvine::PixelBox& box, std::uint32_t colour) const
{
    for (int y = box.top; y < box.bottom; ++y)
        if (at(x, y) == colour) return y;
    return -1;
}

bool EditorView::sameIn(const EditorView& other, const tarvine::PixelBox& box) const
{
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (at(x, y) != other.at(x, y)) return false;
    return true;
}

EditorView viewOf(HWND editor)
{
    EditorView view;
#ifdef _WIN32
    view.picture = tolvar::picture::printClient(editor);
    view.texts = textsOf(editor);
#else
    view.picture = tolvar::picture::printClient(editor, [&view](HDC dc) {
        for (int i = 0; i < Win32Testing_GetTextCount(dc); ++i) {
            RECT box{};
            const char* text = Win32Testing_GetText(dc, i, &box);
            view.texts.push_back({text, POINT{box.left, box.top}});
        }
    });
#endif
    return view;
}

} // namespace eqtest
