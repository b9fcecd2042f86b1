/*
 * Copies the first name of a newline-separated list that fits maxLength characters, or the last
 * one cut to that length. Names of 13, 8 and 4 characters with a limit of 6 give the third. The
 * output needs room for maxLength characters and a zero.
 */
#include "DAENameList.h"

#include <cstring>

void DAENameForLength(const char* list, int32_t maxLength, char* out)
{
    if (out == nullptr)
        return;
    const size_t limit = maxLength > 0 ? size_t(maxLength) : 0;
    const char* entry = list != nullptr ? list : "";
    for (;;) {
        const char* end = std::strchr(entry, '\n');
        const size_t length = end != nullptr ? size_t(end - entry) : std::strlen(entry);
        // A newline at the very end of the list does not start another, empty name.
        const bool last = end == nullptr || end[1] == '\0';
        if (length <= limit || last) {
            const size_t copied = length <= limit ? length : limit;
            std::memcpy(out, entry, copied);
            out[copied] = '\0';
            return;
        }
        entry = end + 1;
    }
}
