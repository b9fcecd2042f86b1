// The library's error exception: carries a 16-bit result code.
#pragma once

#include <cstdint>
#include <new>

#include "dae_types.h"

class CDAEError {
public:
    explicit CDAEError(int16_t code) : fCode(code) {}
    int16_t Code() const { return fCode; }

private:
    int16_t fCode;
};

// Called inside a handler: the result code that the host gets instead of
// the exception being handled, since no exception may reach the host.
inline int16_t DAEResultOfCurrentException() noexcept
{
    try {
        throw;
    } catch (const CDAEError& error) {
        return error.Code();
    } catch (const std::bad_alloc&) {
        return int16_t(kDAEOutOfMemory);
    } catch (...) {
        return int16_t(kDAECallFailed);
    }
}
