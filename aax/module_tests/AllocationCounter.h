// Counts the heap allocations made on the calling thread while armed, or
// makes them fail, wherever they come from: this program or a module it
// loaded.
#pragma once

namespace moduletest {

class ArmedAllocations
{
public:
    ArmedAllocations();
    ~ArmedAllocations();
    long count() const;
};

// Every heap allocation made on the calling thread fails while it lives,
// wherever it comes from. Not available under AddressSanitizer, whose
// allocator cannot be told to fail.
class FailingAllocations
{
public:
    static bool available();
    FailingAllocations();
    ~FailingAllocations();
};

} // namespace moduletest
