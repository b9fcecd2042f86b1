// The view rectangle and port, and the "All " chunk routed to the wrapper.
#include "CWrapperProcess.h"

#include <cstdio>

#include "dae_host_ext.h"

void CWrapperProcess::GetViewRect(Rect* viewRect)
{
    int32_t width = 0;
    int32_t height = 0;
    // Working the size out opens windows, which may fail for want of
    // memory; no exception reaches the host, the view is then empty.
    try {
        if (wrapper)
            wrapper->GetEditorSize(&width, &height);
    } catch (...) {
        width = 0;
        height = 0;
    }
    if (viewRect != nullptr) {
        viewRect->top = 0;
        viewRect->left = 0;
        viewRect->bottom = static_cast<int16_t>(height);
        viewRect->right = static_cast<int16_t>(width);
    }
    std::fprintf(stderr, "CWrapperProcess::GetViewRect x=%d y=%d\n", static_cast<int>(width),
                 static_cast<int>(height));
}

void CWrapperProcess::SetViewPort(GrafPtr port)
{
    CProcess::SetViewPort(port);
}

void CWrapperProcess::AttachEditorToPort(GrafPtr port)
{
    if (!wrapper)
        return;
    // No exception reaches the host: an editor that cannot be opened for
    // want of memory stays closed.
    try {
        if (port == nullptr) {
            wrapper->CloseEditor();
            return;
        }
        // The core never gets a null parent for its editor.
        HWND window = HostExtGetNativeWindow(port);
        if (window != nullptr)
            wrapper->OpenEditor(window);
    } catch (...) {
    }
}

int32_t CWrapperProcess::GetChunk(OSType chunkID, SFicPlugInChunk* chunk)
{
    if (chunkID != kStateChunkID)
        return CProcess::GetChunk(chunkID, chunk);
    if (chunk == nullptr || !wrapper)
        return 0;
    // Every save sizes the block afresh, as the core expects to be asked.
    int32_t size = 0;
    wrapper->GetChunkSize(&size);
    static_cast<void>(size);
    // The record has room for the size registered at construction only; a
    // block that grew since then is refused (all zero) rather than overrun.
    const int32_t written = wrapper->GetChunkWithin(chunk->fData, registeredChunkSize);
    chunk->fSize = (written != 0 ? written : registeredChunkSize) + kFicPlugInChunkHeaderSize;
    return 0;
}

int32_t CWrapperProcess::SetChunk(OSType chunkID, SFicPlugInChunk* chunk)
{
    if (chunkID != kStateChunkID)
        return CProcess::SetChunk(chunkID, chunk);
    if (chunk == nullptr || !wrapper)
        return 0;
    // A negative data size names no block; every other one fits an int32.
    const int64_t dataSize = DAEChunkDataSize(chunk->fSize);
    if (dataSize >= 0)
        wrapper->SetChunk(chunk->fData, static_cast<int32_t>(dataSize));
    return 0;
}
