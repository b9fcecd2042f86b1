// The parameter values that the audio thread shares with the others. One
// value set alone is one atomic store and is heard at the next settings
// update. A whole set (a program change, a restored chunk) is guarded by a
// generation counter: the writer makes it odd, writes every value, makes it
// even again. The audio thread copies all values and keeps the copy only if
// the generation was even and unchanged across the copy; otherwise it goes on
// with the values it had, for one more sub-block, and never waits.
#pragma once

#include "parameter_table.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace tarvine {

class LiveParameters
{
public:
    // Any thread.
    void set(int index, float value) { values_[index].store(value, std::memory_order_relaxed); }
    float get(int index) const { return values_[index].load(std::memory_order_relaxed); }

    // One thread at a time, the main thread in the effect.
    void setAll(const ParameterValues& values);

    // Audio thread: fills `values` with one whole set and returns true, or
    // leaves it untouched and returns false while a whole set is being written.
    bool read(ParameterValues& values) const;

private:
    std::array<std::atomic<float>, kParameterCount> values_{};
    std::atomic<std::uint32_t> generation_{0}; // odd while setAll writes
};

static_assert(std::atomic<float>::is_always_lock_free && std::atomic<std::uint32_t>::is_always_lock_free,
              "the audio thread must never wait for a lock hidden in an atomic");

} // namespace tarvine
