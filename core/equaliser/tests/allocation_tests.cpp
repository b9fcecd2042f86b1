// processReplacing allocates nothing, whatever moves meanwhile. This binary
// replaces the global allocation functions with counting ones; the library
// allocates through them too, since the executable's definitions take
// precedence for every module in the process.
#include "parameter_law.h"
#include "signal.h"
#include "test_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

thread_local bool gCounting = false;
std::atomic<int> gAllocations{0};

void* allocate(std::size_t size)
{
    if (gCounting) ++gAllocations;
    return std::malloc(size == 0 ? 1 : size);
}

// Out of line, so that the compiler does not pair a replaced operator new
// it can see with the free it would inline.
__attribute__((noinline)) void release(void* p)
{
    std::free(p);
}

// Counts the allocations made on this thread while alive.
class AllocationCounter
{
public:
    AllocationCounter()
    {
        gAllocations = 0;
        gCounting = true;
    }
    ~AllocationCounter() { gCounting = false; }
    int count() const { return gAllocations.load(); }
};

} // namespace

void* operator new(std::size_t size)
{
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}
void operator delete(void* p) noexcept
{
    release(p);
}
void operator delete[](void* p) noexcept
{
    release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    release(p);
}

namespace eqtest {
namespace {

TEST(EqualiserAllocation, CountingSeesTheLibrarysAllocations)
{
    // Without this the test below could pass for the wrong reason.
    AEffect* effect = nullptr;
    {
        AllocationCounter counter;
        effect = equaliserEntry()(nullptr);
        EXPECT_GT(counter.count(), 0);
    }
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
}

TEST(EqualiserAllocation, ProcessingAllocatesNothing)
{
    TestHost host(HostKind::Answering, 48000, 256);
    host.dispatch(effSetProgram, 0, 4);
    std::vector<float> l = noise(48000, 0.5f), r = noise(48000, 0.5f, 2);
    int allocations = 0;
    for (int round = 0; round < 8; ++round) {
        // Everything that makes the audio path do work: moving values, a new
        // program, a resume with its reset, another sample rate.
        host.setParameter(Peak1Gain, bandGainValue(round % 2 ? 9 : -9));
        host.setParameter(LowCutSlope, slopeValue(12 * (1 + round % 4)));
        host.setParameter(HighCutOn, switchValue(round % 2 == 0));
        if (round == 3) host.dispatch(effSetProgram, 0, 6);
        if (round == 5) host.prepare(96000, 256);
        AllocationCounter counter;
        for (std::size_t done = 0; done + 256 <= l.size(); done += 256) {
            float* io[2] = {l.data() + done, r.data() + done};
            host.effect()->processReplacing(host.effect(), io, io, 256);
        }
        allocations += counter.count();
    }
    EXPECT_EQ(allocations, 0);
}

} // namespace
} // namespace eqtest
