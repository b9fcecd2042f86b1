// The processor's own virtual operations sit in a fixed order right after
// juce::AudioProcessor's last slot, in the primary table: code built against
// an older copy of the class must reach the same operations.
#include "processor/TolvarAudioProcessor.h"
#include "VirtualSlot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using tolvartesting::slotOf;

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
