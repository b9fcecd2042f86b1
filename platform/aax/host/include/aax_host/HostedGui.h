// The GUI object of one instance, as a host shows it: created through the
// registered procedure, initialised with the instance's context, given a
// window of the host as its view container, woken periodically.
#pragma once

#include "AAX_IACFEffectGUI.h"
#include "aax_host/HostViewContainer.h"
#include "aax_host/HostedInstance.h"

#include <memory>

namespace aaxhost {

class HostedGui
{
public:
    explicit HostedGui(HostedInstance& instance);
    HostedGui(const HostedGui&) = delete;
    HostedGui& operator=(const HostedGui&) = delete;
    // Closes the window if open (without telling the GUI), then releases
    // the GUI object.
    ~HostedGui();

    AAX_Result create();
    AAX_IACFEffectGUI* gui() const { return gui_; }

    // Creates a top-level window of the host's class and hands the GUI a
    // container of the given type whose pointer is that window.
    AAX_Result openWindow(std::int32_t width, std::int32_t height,
                          std::int32_t containerType = AAX_eViewContainer_Type_HWND);
    // SetViewContainer with null, then the window destroyed.
    AAX_Result closeWindow();
    // Destroys the GUI object now (its last reference released).
    void destroy();

    AAX_Result wakeup() { return gui_ != nullptr ? gui_->TimerWakeup() : AAX_ERROR_NULL_OBJECT; }
    AAX_Result viewSize(AAX_Point* size) const;

    HWND window() const { return window_; }
    const HostViewContainer* container() const { return container_.get(); }

private:
    HostedInstance& instance_;
    IACFUnknown* unknown_ = nullptr;
    AAX_IACFEffectGUI* gui_ = nullptr;
    HWND window_ = nullptr;
    std::unique_ptr<HostViewContainer> container_;
};

} // namespace aaxhost
