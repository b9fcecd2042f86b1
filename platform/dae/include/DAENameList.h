// Names by length: entries separated by "\n" in falling length. A final
// "\n" ends the last entry; it does not start an empty one.
#pragma once

#include <cstdint>

// Writes into out (room for maxLength + 1 bytes) the first entry whose
// length is at most maxLength, else the last entry cut to maxLength. A
// negative maxLength counts as 0.
void DAENameForLength(const char* list, int32_t maxLength, char* out);
