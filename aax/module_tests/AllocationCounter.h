// Counts the heap allocations made on the calling thread while armed,
// wherever they come from: this program or a module it loaded.
#pragma once

namespace moduletest {

class ArmedAllocations
{
public:
    ArmedAllocations();
    ~ArmedAllocations();
    long count() const;
};

} // namespace moduletest
