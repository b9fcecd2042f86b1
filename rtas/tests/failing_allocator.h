// An allocator for the tests that make allocations fail: the program that
// links failing_allocator.cpp replaces the global allocation functions, for
// every library it loads too (on Windows, for the program and the libraries
// named to FailInLibrary). Once armed, a given number of allocations
// succeed and the next one fails as memory exhaustion does.
#pragma once

#include <string>

namespace failingAllocator {

// `allowed` allocations succeed from now on, the one after them fails.
void Arm(long allowed);
void Disarm();
// Whether the failure was met since the last Arm.
bool FailureMet();
// False when a memory checker brings its own allocator, which bypasses ours.
bool FailuresCanBeInjected();

// The loaded library at path fails too. On ELF every library does already;
// on Windows each DLL has its own operator new, and one named here has to
// keep its exceptions inside: mingw's 32-bit runtime cannot carry an
// exception from one DLL into another. False when it is not loaded.
bool FailInLibrary(const std::string& path);

// The most allocations one build or call is expected to make.
constexpr long kMostAllocations = 5000;

} // namespace failingAllocator
