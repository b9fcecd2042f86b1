// Where a virtual operation sits in its class's table, for tests that hold
// a class to the slot order its callers rely on (Itanium C++ ABI).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tolvartesting {

// A pointer to a virtual member function holds 1 + the byte offset of its
// slot; its adjustment is 0 for the primary table.
struct MemberPointer
{
    std::uintptr_t slotOrAddress;
    std::ptrdiff_t thisAdjustment;
};

// The slot index of a virtual member function in the primary table, or -1
// for a non-virtual one or one of a secondary table.
template <typename Member>
std::ptrdiff_t slotOf(Member member)
{
    static_assert(sizeof(Member) == sizeof(MemberPointer), "a pointer to member function is two words");
    MemberPointer representation{};
    std::memcpy(&representation, &member, sizeof representation);
    if ((representation.slotOrAddress & 1u) == 0 || representation.thisAdjustment != 0)
        return -1;
    return static_cast<std::ptrdiff_t>((representation.slotOrAddress - 1) / sizeof(void*));
}

} // namespace tolvartesting
