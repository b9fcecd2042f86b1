// The GUI object's virtual table: the host calls the interface by slot, so
// slots 0 to 12 keep their order, and the library base's own operations
// follow in theirs.
#include "AAX_CEffectGUI.h"
#include "VirtualSlot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using tolvartesting::slotOf;

// Reaches the protected operations.
struct Slots : AAX_CEffectGUI
{
    static std::vector<std::ptrdiff_t> own()
    {
        return {slotOf(&Slots::CreateViewContents), slotOf(&Slots::CreateViewContainer),
                slotOf(&Slots::DeleteViewContainer), slotOf(&Slots::UpdateAllParameters)};
    }
};

TEST(GuiSlots, TheInterfaceInTheHostsOrder)
{
    using G = AAX_CEffectGUI;
    const std::vector<std::ptrdiff_t> slots = {
        slotOf(&G::QueryInterface), slotOf(&G::AddRef),           slotOf(&G::Release),
        slotOf(&G::Initialize),     slotOf(&G::Uninitialize),     slotOf(&G::NotificationReceived),
        slotOf(&G::SetViewContainer), slotOf(&G::GetViewSize),    slotOf(&G::Draw),
        slotOf(&G::TimerWakeup),    slotOf(&G::ParameterUpdated), slotOf(&G::GetCustomLabel),
        slotOf(&G::SetControlHighlightInfo)};
    for (std::size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(slots[i], static_cast<std::ptrdiff_t>(i)) << i;
}

// The destructor comes through CACFUnknown; this ABI gives it two entries
// (complete and deleting) right after the interface, at 13 and 14.
TEST(GuiSlots, TheBasesOwnOperationsFollowInTheirOrder)
{
    EXPECT_EQ(Slots::own(), (std::vector<std::ptrdiff_t>{15, 16, 17, 18}));
}

} // namespace
