// Small text helpers of the library's controls.
#pragma once

#include <cstdint>
#include <cstring>

// Copies text cut to maxLength characters, with a zero, into out.
inline void DAECopyCut(char* out, int32_t maxLength, const char* text)
{
    if (out == nullptr)
        return;
    const size_t limit = maxLength > 0 ? size_t(maxLength) : 0;
    size_t length = std::strlen(text);
    if (length > limit)
        length = limit;
    std::memcpy(out, text, length);
    out[length] = '\0';
}
