/*
 * Drives a GUI object through its life: create() makes and initialises it, openWindow() gives it a
 * container around a host window, and closeWindow() or destroy() takes that down. The instance is
 * held by reference and lends its library, effect and context, so it must outlive this object.
 * openWindow() needs a successful lookup of the GUI interface first.
 */
#include "aax_host/HostedGui.h"

#include "WindowFrame.h"

namespace aaxhost {

HostedGui::HostedGui(HostedInstance& instance) : instance_(instance) {}

HostedGui::~HostedGui()
{
    destroy();
}

AAX_Result HostedGui::create()
{
    void* proc = instance_.effect().procPtr(kAAX_ProcPtrID_Create_EffectGUI);
    if (proc == nullptr || gui_ != nullptr)
        return AAX_ERROR_NULL_OBJECT;
    IACFUnknown* created = nullptr;
    const AAX_Result made = instance_.library().createObject(kAAX_ProcPtrID_Create_EffectGUI, proc, &created);
    if (made != AAX_SUCCESS || created == nullptr)
        return made != AAX_SUCCESS ? made : AAX_ERROR_NULL_OBJECT;
    void* found = nullptr;
    const AAX_Result queried = created->QueryInterface(kAAX_IID_EffectGUI, &found);
    // QueryInterface has added the reference that gui_ keeps, so the one from creation is given
    // back here, also when the query failed.
    created->Release();
    if (queried != AAX_SUCCESS || found == nullptr)
        return queried != AAX_SUCCESS ? queried : AAX_ERROR_NULL_OBJECT;
    gui_ = static_cast<AAX_IACFEffectGUI*>(found);
    // A second pointer to the same object without a reference of its own; destroy() therefore
    // releases once.
    unknown_ = gui_;
    return gui_->Initialize(&instance_.context());
}

AAX_Result HostedGui::openWindow(std::int32_t width, std::int32_t height, std::int32_t containerType)
{
    if (gui_ == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    const char* windowClass = hostWindowClass();
    if (windowClass == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    constexpr DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    // CreateWindowExA takes the size of the whole window, frame included, so the wanted width and
    // height are converted first.
    const tolvartesting::OuterSize outer = tolvartesting::outerSizeFor(style, width, height);
    // A window that is still open is used again, and the new width and height then have no effect.
    if (window_ == nullptr)
        window_ = CreateWindowExA(0, windowClass, "ZRV Tarvine2", style, 0, 0, outer.width, outer.height, nullptr,
                                  nullptr, nullptr, nullptr);
    if (window_ == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    container_ = std::make_unique<HostViewContainer>(containerType, window_);
    return gui_->SetViewContainer(container_.get());
}

AAX_Result HostedGui::closeWindow()
{
    AAX_Result result = AAX_SUCCESS;
    // The GUI lets go of the view while the window still exists. The container itself stays, so
    // its recorded size requests can be read after closing.
    if (gui_ != nullptr)
        result = gui_->SetViewContainer(nullptr);
    if (window_ != nullptr)
        DestroyWindow(window_);
    window_ = nullptr;
    return result;
}

void HostedGui::destroy()
{
    if (gui_ != nullptr)
    {
        gui_->Uninitialize();
        gui_->Release();
    }
    gui_ = nullptr;
    unknown_ = nullptr;
    if (window_ != nullptr)
        DestroyWindow(window_);
    window_ = nullptr;
    // Reset last, since the GUI may still use its container until it has been uninitialised and
    // released.
    container_.reset();
}

AAX_Result HostedGui::viewSize(AAX_Point* size) const
{
    if (gui_ == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    return gui_->GetViewSize(size);
}

} // namespace aaxhost
