// Counts the heap allocations made on the calling thread while armed, or
// makes them fail, wherever in the process they are made: in this program
// or in a library it loaded (a module, a core, a helper DLL), through the C
// library's malloc family or operator new. A program that links this
// counts; the way it sees the libraries differs by platform
// (ArmedAllocations.cpp).
#pragma once

namespace tolvartesting {

class ArmedAllocations
{
public:
    ArmedAllocations();
    ~ArmedAllocations();
    ArmedAllocations(const ArmedAllocations&) = delete;
    ArmedAllocations& operator=(const ArmedAllocations&) = delete;

    long count() const;

private:
    long allocations_ = 0;
};

// Every heap allocation made on the calling thread fails while it lives,
// wherever it comes from. Not available under the sanitizers, whose
// allocators cannot be told to fail, nor on Windows, where mingw's C++
// runtime cannot throw once nothing can be allocated (ArmedAllocations.cpp).
class FailingAllocations
{
public:
    static bool available();
    FailingAllocations();
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};

template <typename Call>
long allocationsDuring(Call&& call)
{
    ArmedAllocations armed;
    call();
    return armed.count();
}

} // namespace tolvartesting
