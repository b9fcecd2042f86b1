#include "live_parameters.h"

namespace tarvine {

// The values are stored with release and loaded with acquire, so a reader
// that takes any value of a set also finds, at its second look, the odd
// generation written before that value, and refuses the copy. On x86 these
// orders cost nothing over relaxed ones, and no stand-alone fence is needed.
void LiveParameters::setAll(const ParameterValues& values)
{
    const std::uint32_t start = generation_.load(std::memory_order_relaxed);
    generation_.store(start + 1, std::memory_order_relaxed);
    for (int i = 0; i < kParameterCount; ++i) values_[i].store(values[i], std::memory_order_release);
    generation_.store(start + 2, std::memory_order_release);
}

bool LiveParameters::read(ParameterValues& values) const
{
    const std::uint32_t before = generation_.load(std::memory_order_acquire);
    if (before % 2 != 0) return false;
    ParameterValues copy;
    for (int i = 0; i < kParameterCount; ++i) copy[i] = values_[i].load(std::memory_order_acquire);
    if (generation_.load(std::memory_order_relaxed) != before) return false;
    values = copy;
    return true;
}

} // namespace tarvine
