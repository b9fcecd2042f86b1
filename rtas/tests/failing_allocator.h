// An allocator for the tests that make allocations fail: the program that
// links failing_allocator.cpp replaces the global allocation functions, for
// every library it loads too. Once armed, a given number of allocations
// succeed and the next one fails as memory exhaustion does.
#pragma once

namespace failingAllocator {

// `allowed` allocations succeed from now on, the one after them fails.
void Arm(long allowed);
void Disarm();
// Whether the failure was met since the last Arm.
bool FailureMet();
// False when a memory checker brings its own allocator, which bypasses ours.
bool FailuresCanBeInjected();

// The most allocations one build or call is expected to make.
constexpr long kMostAllocations = 5000;

} // namespace failingAllocator
