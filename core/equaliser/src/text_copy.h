// Texts handed to a host always end within the buffer it gave.
#pragma once

#include <cstddef>
#include <cstring>

namespace tarvine {

// Copies at most capacity - 1 characters and the terminating zero.
inline void copyText(char* destination, const char* source, std::size_t capacity)
{
    if (destination == nullptr || capacity == 0) return;
    std::size_t n = 0;
    while (source[n] != 0 && n + 1 < capacity) {
        destination[n] = source[n];
        ++n;
    }
    destination[n] = 0;
}

} // namespace tarvine
