// An object at an address that suits SSE registers, inside its owner's own
// bytes: the heap of a 32-bit Windows process promises only 8 bytes of
// alignment, whatever the compiler assumes of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace tarvine {

template <typename T>
class AlignedStorage
{
public:
    AlignedStorage() : object_(new (alignedPlace()) T()) {}
    ~AlignedStorage() { object_->~T(); }
    AlignedStorage(const AlignedStorage&) = delete;
    AlignedStorage& operator=(const AlignedStorage&) = delete;

    T& operator*() { return *object_; }
    T* operator->() { return object_; }

private:
    void* alignedPlace()
    {
        const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(bytes_);
        const std::uintptr_t mask = alignof(T) - 1;
        return bytes_ + ((alignof(T) - (address & mask)) & mask);
    }

    unsigned char bytes_[sizeof(T) + alignof(T) - 1];
    T* object_;
};

} // namespace tarvine
