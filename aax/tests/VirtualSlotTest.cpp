// The processor's own virtual operations sit in a fixed order right after
// juce::AudioProcessor's last slot, in the primary table: code built against
// an older copy of the class must reach the same operations.
#include "processor/TolvarAudioProcessor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A pointer to a virtual member function holds 1 + the byte offset of its
// slot in the table; the adjustment is 0 for the primary table.
struct MemberPointer
{
    std::uintptr_t slotOrAddress;
    std::ptrdiff_t thisAdjustment;
};

template <typename Member>
std::ptrdiff_t slotOf (Member member)
{
    static_assert (sizeof (Member) == sizeof (MemberPointer), "a pointer to member function is two words");
    MemberPointer representation {};
    std::memcpy (&representation, &member, sizeof representation);

    if ((representation.slotOrAddress & 1u) == 0 || representation.thisAdjustment != 0)
        return -1; // not virtual, or not in the primary table

    return static_cast<std::ptrdiff_t> ((representation.slotOrAddress - 1) / sizeof (void*));
}

TEST (VirtualSlots, OwnOperationsFollowTheProcessorsInTheirOrder)
{
    using P = TolvarAudioProcessor;

    // juce::AudioProcessor's last virtual operation, overridden here.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    const auto lastInherited = slotOf (&P::silenceInProducesSilenceOut);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    ASSERT_GT (lastInherited, 0);

    const std::vector<std::ptrdiff_t> own {
        slotOf (&P::getParameterStepCount), slotOf (&P::getTimeInfo),   slotOf (&P::getCoreParameterLabel),
        slotOf (&P::getCoreParameter),      slotOf (&P::setCoreParameter), slotOf (&P::setCoreSampleRate),
        slotOf (&P::setCoreBlockSize),      slotOf (&P::refreshParametersFromCore), slotOf (&P::resumeCore),
        slotOf (&P::suspendCore),           slotOf (&P::coreParameterAutomated),
    };

    for (std::size_t i = 0; i < own.size(); ++i)
        EXPECT_EQ (own[i], lastInherited + 1 + static_cast<std::ptrdiff_t> (i)) << "own operation " << i;
}

} // namespace
