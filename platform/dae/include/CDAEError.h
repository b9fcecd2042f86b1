// The library's error exception: carries a 16-bit result code.
#pragma once

#include <cstdint>

class CDAEError {
public:
    explicit CDAEError(int16_t code) : fCode(code) {}
    int16_t Code() const { return fCode; }

private:
    int16_t fCode;
};
